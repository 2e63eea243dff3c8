/*
 * Finds and writes facts kept as labelled lines in a memo. memo_facts takes the lines from
 * memo_lines, splits each with labelled, looks its label up in kLabels and keeps the values of the
 * fact asked for. Lines that do not split are passed over, so free text can stand among the facts.
 */
#include "exchange/memo_labels.h"

#include <array>
#include <utility>

#include "exchange/memo_text.h"

namespace kithly::exchange {

namespace {

constexpr std::size_t kLongestLabel = 24;

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
bool is_letter(char c) {
  return lower(c) >= 'a' && lower(c) <= 'z';
}
bool is_label_char(char c) {
  return is_letter(c) || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '\'';
}

bool same_label(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// The labels read for each fact; the first is the one written.
constexpr std::array<std::pair<MemoFact, std::string_view>, 17> kLabels{{
    {MemoFact::email, "E-mail"},
    {MemoFact::email, "Email"},
    {MemoFact::email, "Mail"},
    {MemoFact::mobile, "Mobile"},
    {MemoFact::mobile, "Cell"},
    {MemoFact::phone, "Phone"},
    {MemoFact::home_phone, "Home phone"},
    {MemoFact::work_phone, "Work phone"},
    {MemoFact::fax, "Fax"},
    {MemoFact::pager, "Pager"},
    {MemoFact::web, "Web"},
    {MemoFact::web, "URL"},
    {MemoFact::nickname, "Nickname"},
    {MemoFact::country, "Country"},
    {MemoFact::title, "Title"},
    {MemoFact::title, "Job title"},
    {MemoFact::other, ""},
}};

}  // namespace

std::optional<LabelledLine> labelled(std::string_view line) {
  std::size_t colon = line.find(": ");
  if (colon == std::string_view::npos || colon == 0 || colon > kLongestLabel) return std::nullopt;
  std::string_view label = line.substr(0, colon);
  // label[0] and back() need a label that is not empty, which the test for colon == 0 has made
  // sure of.
  if (!is_letter(label[0]) || label.back() == ' ') return std::nullopt;
  for (char c : label)
    if (!is_label_char(c)) return std::nullopt;
  std::string_view value = line.substr(colon + 2);
  std::size_t start = value.find_first_not_of(' ');
  std::size_t end = value.find_last_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  return LabelledLine{std::string(label), std::string(value.substr(start, end - start + 1))};
}

std::string labelled_line(std::string_view label, std::string_view value) {
  return std::string(label) + ": " + std::string(value);
}

MemoFact memo_fact(std::string_view label) {
  // The empty name of `other` is never matched; an unknown label falls through to `other` below.
  for (const auto& [fact, name] : kLabels)
    if (fact != MemoFact::other && same_label(label, name)) return fact;
  return MemoFact::other;
}

std::string_view memo_label(MemoFact fact) {
  for (const auto& [known, name] : kLabels)
    if (known == fact) return name;
  return "";
}

std::vector<std::string> memo_facts(const book::Memo& memo, MemoFact fact) {
  std::vector<std::string> values;
  // Asked for `other`, this gives the values of lines whose label is not in kLabels, without those
  // labels.
  for (const std::string& line : memo_lines(memo))
    if (std::optional<LabelledLine> l = labelled(line); l && memo_fact(l->label) == fact)
      values.push_back(l->value);
  return values;
}

std::vector<std::string> email_addresses(const book::Memo& memo) {
  return memo_facts(memo, MemoFact::email);
}

bool add_memo_line(book::Memo& memo, std::string_view line) {
  std::vector<std::string> lines = memo_lines(memo);
  if (lines.size() >= static_cast<std::size_t>(book::Memo::kLines) ||
      line.size() > book::Memo::kLineWidth)
    return false;
  memo.set_line(static_cast<int>(lines.size()) + 1, line);
  return true;
}

}  // namespace kithly::exchange
