#include "book/records.h"

#include <stdexcept>
#include <type_traits>

namespace kithly::book {

void Memo::set_line(int k, std::string_view text) {
  Text<kLineWidth> line(text);
  std::copy(line.chars.begin(), line.chars.end(), chars.begin() + (k - 1) * kLineWidth);
}

namespace {

// Takes the type and width from the member's C++ type. Anything but Short and Long is described as
// text, so a new kind of number needs its own line here.
template <typename Field>
store::FieldDef field(const char* name, std::size_t offset) {
  base::FieldType type = base::FieldType::text;
  if constexpr (std::is_same_v<Field, base::Short>) type = base::FieldType::short_int;
  if constexpr (std::is_same_v<Field, base::Long>) type = base::FieldType::long_int;
  return {name, type, static_cast<std::uint16_t>(offset),
          static_cast<std::uint16_t>(sizeof(Field))};
}

// The member's own name becomes the field name, which the keys and derived_fields() look up;
// renaming a member means changing it there as well.
#define KITHLY_FIELD(Record, member) \
  field<decltype(Record::member)>(#member, offsetof(Record, member))

// A misspelt key component throws when the description is first asked for, rather than giving a
// key on the wrong field.
std::size_t index_of(const std::vector<store::FieldDef>& fields, std::string_view name) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return i;
  throw std::logic_error("no field " + std::string(name));
}

// Components keep the order given, the leading one first: {"LNAME", "FNAME"} becomes the indexes 3
// and 1 in the names file.
store::KeyDef key(const std::vector<store::FieldDef>& fields, const char* name,
                  std::initializer_list<std::string_view> components) {
  store::KeyDef def{name, {}};
  for (std::string_view component : components)
    def.components.push_back(index_of(fields, component));
  return def;
}

store::FileDef make_names_def() {
  store::FileDef def;
  def.name = "NAMES.DAT";
  def.record_size = sizeof(NamesRecord);
  def.memo_size = sizeof(Memo);
  def.fields = {
      KITHLY_FIELD(NamesRecord, FULL_NAME), KITHLY_FIELD(NamesRecord, FNAME),
      KITHLY_FIELD(NamesRecord, MNAME),     KITHLY_FIELD(NamesRecord, LNAME),
      KITHLY_FIELD(NamesRecord, ADDRESS),   KITHLY_FIELD(NamesRecord, ADDRESS2),
      KITHLY_FIELD(NamesRecord, CITY),      KITHLY_FIELD(NamesRecord, STATE),
      KITHLY_FIELD(NamesRecord, ZIP),       KITHLY_FIELD(NamesRecord, CSZ),
      KITHLY_FIELD(NamesRecord, BDAY),      KITHLY_FIELD(NamesRecord, MONTH),
      KITHLY_FIELD(NamesRecord, MO_NAME),   KITHLY_FIELD(NamesRecord, DAY),
      KITHLY_FIELD(NamesRecord, H_PHONE),   KITHLY_FIELD(NamesRecord, W_PHONE),
      KITHLY_FIELD(NamesRecord, PHONE_1),   KITHLY_FIELD(NamesRecord, PHONE_LABEL1),
      KITHLY_FIELD(NamesRecord, PHONE_2),   KITHLY_FIELD(NamesRecord, PHONE_LABEL2),
      KITHLY_FIELD(NamesRecord, CATEGORY),  KITHLY_FIELD(NamesRecord, COMPANY),
      KITHLY_FIELD(NamesRecord, PAUSE),
  };
  // The order must match the numbers NAM_BY_LNAME to NAM_BY_COMPANY, 1 to 4. The fields must be
  // filled in before this, since key() searches them.
  def.keys = {
      key(def.fields, "BY_LNAME", {"LNAME", "FNAME"}),
      key(def.fields, "BY_MONTH", {"MONTH", "DAY"}),
      key(def.fields, "BY_CATEGORY", {"CATEGORY", "LNAME", "FNAME"}),
      key(def.fields, "BY_COMPANY", {"COMPANY"}),
  };
  return def;
}

store::FileDef make_category_def() {
  store::FileDef def;
  def.name = "CATEGORY.DAT";
  def.record_size = sizeof(CategoryRecord);
  def.fields = {KITHLY_FIELD(CategoryRecord, CATEGORY)};
  def.keys = {key(def.fields, "BY_CATEGORY", {"CATEGORY"})};
  return def;
}

store::FileDef make_setup_def() {
  store::FileDef def;
  def.name = "SETUP.DAT";
  def.record_size = sizeof(SetupRecord);
  def.fields = {
      KITHLY_FIELD(SetupRecord, NAME),  KITHLY_FIELD(SetupRecord, LOGO),
      KITHLY_FIELD(SetupRecord, ADDR1), KITHLY_FIELD(SetupRecord, ADDR2),
      KITHLY_FIELD(SetupRecord, SOUND), KITHLY_FIELD(SetupRecord, SHO_TAB),
  };
  return def;
}

store::FileDef make_cards_def() {
  store::FileDef def;
  def.name = "CARDS.DAT";
  def.record_size = sizeof(CardRecord);
  def.fields = {
      KITHLY_FIELD(CardRecord, PERSON),
      KITHLY_FIELD(CardRecord, PART),
      KITHLY_FIELD(CardRecord, LENGTH),
      KITHLY_FIELD(CardRecord, BYTES),
  };
  def.keys = {key(def.fields, "BY_PERSON", {"PERSON", "PART"})};
  return def;
}

#undef KITHLY_FIELD

}  // namespace

// The local static is built on the first call, so it is ready even for globals set up before main,
// and the reference stays good for the rest of the run.
const store::FileDef& names_def() {
  static const store::FileDef def = make_names_def();
  return def;
}

const store::FileDef& category_def() {
  static const store::FileDef def = make_category_def();
  return def;
}

const store::FileDef& setup_def() {
  static const store::FileDef def = make_setup_def();
  return def;
}

const store::FileDef& cards_def() {
  static const store::FileDef def = make_cards_def();
  return def;
}

}  // namespace kithly::book
