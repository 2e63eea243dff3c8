#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/field_types.h"

// What a keyed file is: its name, the fields of its record image, its keys and whether it
// has a memo. The record layouts of the program are values of this type (records.h).
namespace kithly::store {

struct FieldDef {
  std::string name;  // as in the export header: "FULL_NAME", "BDAY", ...
  base::FieldType type;
  std::uint16_t offset;
  std::uint16_t width;  // bytes: the text width, 2 for SHORT, 4 for LONG
};

// A key component is one field of the record, by its index in FileDef::fields.
// Every key has the program's three attributes: duplicates allowed, case-insensitive on
// a-z, and records whose components are all blank (text) and zero (numbers) left out.
struct KeyDef {
  std::string name;  // "BY_LNAME"
  std::vector<std::size_t> components;
};

struct FileDef {
  std::string name;           // name on disk of the data file: "NAMES.DAT"
  std::uint32_t record_size;  // bytes of fields: 331 for NAMES
  std::vector<FieldDef> fields;
  std::vector<KeyDef> keys;     // key k (1-based) lives in the file with extension .K0k
  std::uint32_t memo_size = 0;  // 0 = no memo; 1520 for NAMES
};

}  // namespace kithly::store
