#include "exchange/sync_merge.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "base/dates.h"
#include "book/derived_fields.h"
#include "exchange/memo_text.h"
#include "exchange/sync_state.h"
#include "exchange/vcard_values.h"

namespace kithly::exchange {

namespace {

void take_group(book::NamesBuffer& to, const book::NamesBuffer& from, FieldGroup group) {
  switch (group) {
    case FieldGroup::name:
      to.LNAME = from.LNAME;
      to.FNAME = from.FNAME;
      to.MNAME = from.MNAME;
      break;
    case FieldGroup::address:
      to.ADDRESS = from.ADDRESS;
      to.ADDRESS2 = from.ADDRESS2;
      to.CITY = from.CITY;
      to.STATE = from.STATE;
      to.ZIP = from.ZIP;
      break;
    case FieldGroup::phones:
      to.H_PHONE = from.H_PHONE;
      to.W_PHONE = from.W_PHONE;
      to.PHONE_1 = from.PHONE_1;
      to.PHONE_LABEL1 = from.PHONE_LABEL1;
      to.PHONE_2 = from.PHONE_2;
      to.PHONE_LABEL2 = from.PHONE_LABEL2;
      break;
    case FieldGroup::company:
      to.COMPANY = from.COMPANY;
      break;
    case FieldGroup::category:
      to.CATEGORY = from.CATEGORY;
      break;
    case FieldGroup::birthday:
      to.BDAY = from.BDAY;
      break;
    case FieldGroup::memo:
      to.MEMO = from.MEMO;
      break;
    case FieldGroup::none:
      break;
  }
}

std::string group_text(const book::NamesBuffer& p, FieldGroup group) {
  std::string text;
  switch (group) {
    case FieldGroup::name:
      text = joined({trimmed_text(p.FNAME.view()), p.MNAME.blank() ? "" : p.MNAME.clip() + ".",
                     trimmed_text(p.LNAME.view())},
                    " ");
      break;
    case FieldGroup::address:
      text = joined({trimmed_text(p.ADDRESS.view()), trimmed_text(p.ADDRESS2.view()),
                     joined({trimmed_text(p.CITY.view()), trimmed_text(p.STATE.view()),
                             trimmed_text(p.ZIP.view())},
                            " ")},
                    ", ");
      break;
    case FieldGroup::phones: {
      auto phone = [](std::string_view label, std::string_view number) {
        return trimmed_text(number).empty()
                   ? ""
                   : joined({trimmed_text(label), trimmed_text(number)}, " ");
      };
      text = joined({phone("home", p.H_PHONE.view()), phone("work", p.W_PHONE.view()),
                     phone(p.PHONE_LABEL1.view(), p.PHONE_1.view()),
                     phone(p.PHONE_LABEL2.view(), p.PHONE_2.view())},
                    ", ");
      break;
    }
    case FieldGroup::company:
      text = trimmed_text(p.COMPANY.view());
      break;
    case FieldGroup::category:
      text = trimmed_text(p.CATEGORY.view());
      break;
    case FieldGroup::birthday: {
      const base::Date date = base::from_day_number(p.BDAY.get());
      if (date.year != 0) {
        char iso[16];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", date.year, date.month, date.day);
        text = iso;
      }
      break;
    }
    case FieldGroup::memo:
    case FieldGroup::none:
      break;
  }
  return text.empty() ? "(none)" : text;
}

bool group_blank(const book::NamesBuffer& p, FieldGroup group) {
  if (group == FieldGroup::birthday) return p.BDAY.get() == 0;
  if (group == FieldGroup::memo) return p.MEMO.blank();
  return group_text(p, group) == "(none)";
}

std::set<std::uint32_t> sums_of_lines(const std::vector<std::string>& lines) {
  std::set<std::uint32_t> sums;
  for (const std::string& line : lines)
    if (!line.empty()) sums.insert(memo_line_sum(line));
  return sums;
}

// The book's memo, without the lines the folder removed since the base, and with the lines
// the folder added since after it; without a base, every line the book lacks is added.
std::vector<std::string> merged_memo(const book::Memo& in_book, const book::Memo& in_folder,
                                     const MergeBase* base) {
  const std::vector<std::string> folder_lines = memo_lines(in_folder);
  const std::set<std::uint32_t> folder_now = sums_of_lines(folder_lines);
  std::set<std::uint32_t> folder_before;
  if (base) folder_before.insert(base->folder_memo.begin(), base->folder_memo.end());
  std::vector<std::string> lines;
  for (std::string& line : memo_lines(in_book)) {
    const std::uint32_t sum = memo_line_sum(line);
    if (!line.empty() && folder_before.contains(sum) && !folder_now.contains(sum)) continue;
    lines.push_back(std::move(line));
  }
  std::set<std::uint32_t> have = sums_of_lines(lines);
  for (const std::string& line : folder_lines)
    if (!line.empty() && !folder_before.contains(memo_line_sum(line)) &&
        have.insert(memo_line_sum(line)).second)
      lines.push_back(line);
  return lines;
}

}  // namespace

const char* group_name(FieldGroup group) {
  switch (group) {
    case FieldGroup::name:
      return "name";
    case FieldGroup::address:
      return "address";
    case FieldGroup::phones:
      return "phones";
    case FieldGroup::company:
      return "company";
    case FieldGroup::category:
      return "category";
    case FieldGroup::birthday:
      return "birthday";
    case FieldGroup::memo:
      return "memo";
    case FieldGroup::none:
      break;
  }
  return "card";
}

std::string conflict_line(const book::NamesBuffer& person, FieldGroup group) {
  std::string line =
      std::string("Conflict: ") + group_name(group) + ": " + group_text(person, group);
  if (line.size() > book::Memo::kLineWidth) line.resize(book::Memo::kLineWidth);
  return line;
}

MergedPerson merge_person(const book::NamesBuffer& in_book, const book::NamesBuffer& in_folder,
                          const MergeBase* base) {
  MergedPerson merged{in_book, {}, {}, 0};
  const GroupSums book_sums = group_sums(in_book);
  const GroupSums folder_sums = group_sums(in_folder);
  bool memo_both = false;
  for (FieldGroup group : kFieldGroups) {
    const std::size_t g = group_index(group);
    if (book_sums[g] == folder_sums[g]) continue;
    const bool book_changed = base ? book_sums[g] != base->book[g] : !group_blank(in_book, group);
    const bool folder_changed =
        base ? folder_sums[g] != base->folder[g] : !group_blank(in_folder, group);
    if (!folder_changed) continue;
    if (!book_changed) {
      take_group(merged.person, in_folder, group);
      merged.from_folder.push_back(group);
    } else if (group == FieldGroup::memo) {
      memo_both = true;
    } else {
      merged.conflicts.push_back(group);
    }
  }
  std::vector<std::string> lines =
      memo_both ? merged_memo(in_book.MEMO, in_folder.MEMO, base) : memo_lines(merged.person.MEMO);
  if (memo_both) merged.from_folder.push_back(FieldGroup::memo);
  for (FieldGroup group : merged.conflicts) {
    const std::string line = conflict_line(in_folder, group);
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
  }
  if (lines.size() > static_cast<std::size_t>(book::Memo::kLines)) {
    merged.memo_lines_left_out = lines.size() - book::Memo::kLines;
    lines.resize(book::Memo::kLines);
  }
  if (memo_both || !merged.conflicts.empty()) set_memo_lines(merged.person.MEMO, lines);
  if (!merged.from_folder.empty()) {
    book::derive_full_name(merged.person);
    book::derive_birthday_fields(merged.person);
    book::derive_csz(merged.person);
  }
  return merged;
}

}  // namespace kithly::exchange
