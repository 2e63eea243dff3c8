#include "exchange/vcard_export.h"

#include <array>
#include <vector>

#include "base/code_page_437.h"
#include "exchange/memo_text.h"
#include "exchange/stored_card.h"
#include "exchange/vcard_person_lines.h"

namespace kithly::exchange {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool is_field_group(FieldGroup group) {
  return group != FieldGroup::memo && group != FieldGroup::none;
}

std::string without_trailing_blanks(std::string_view text) {
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

// The stored card with KITHLY's fields laid over it. An empty card gives the card of the
// fields alone, every group written anew at the end.
class CardOverlay {
 public:
  CardOverlay(const book::NamesBuffer& person, VcardVersion version, std::string_view uid,
              const StoredCard& card)
      : person_(person), version_(version), uid_(uid), card_(card), fields_(person, version) {}

  std::string write() {
    decide_groups();
    merge_memo();
    MemoProperties memo = fields_.memo(uncovered_, anew(FieldGroup::address));
    new_lines_ = {fields_.name(uid_),
                  fields_.address(memo.country),
                  fields_.phones(taken_groups()),
                  fields_.company(),
                  fields_.category(),
                  fields_.birthday()};

    line("BEGIN:VCARD");
    line(version_ == VcardVersion::v4_0 ? "VERSION:4.0" : "VERSION:3.0");
    if (!has_kept("UID")) line("UID:" + std::string(uid_));
    write_stored_properties();
    for (FieldGroup g : {FieldGroup::name, FieldGroup::address, FieldGroup::phones})
      write_group_at_end(g);
    for (const std::string& fact : memo.facts) line(fact);
    for (FieldGroup g : {FieldGroup::company, FieldGroup::category, FieldGroup::birthday})
      write_group_at_end(g);
    if (memo.note) line(*memo.note);
    line("END:VCARD");
    return out_;
  }

 private:
  bool anew(FieldGroup g) const { return anew_[group_index(g)]; }
  std::size_t first_of(FieldGroup g) const { return first_[group_index(g)]; }
  const std::vector<std::string>& new_lines(FieldGroup g) const {
    return new_lines_[group_index(g)];
  }

  // A group is written anew when it changed since the import, or when no property of the
  // card filled it; its properties are then left out.
  void decide_groups() {
    first_.fill(kNone);
    for (std::size_t i = card_.properties.size(); i-- > 0;)
      if (is_field_group(card_.owners[i])) first_[group_index(card_.owners[i])] = i;
    const GroupSums now = group_sums(person_);
    for (FieldGroup g : kFieldGroups) {
      std::size_t at = group_index(g);
      anew_[at] = is_field_group(g) && (now[at] != card_.seen[at] || first_[at] == kNone);
    }
    kept_.assign(card_.properties.size(), true);
    for (std::size_t i = 0; i < card_.properties.size(); ++i) {
      FieldGroup g = card_.owners[i];
      if (card_.properties[i].name.starts_with("X-KITHLY-") || (is_field_group(g) && anew(g)))
        kept_[i] = false;
    }
  }

  // Each memo line is matched with a stored one of the same text. A property that went to
  // the memo is kept while every line it gave is still there; a line that no property
  // written out gives back is written anew.
  void merge_memo() {
    const std::vector<std::string> lines = memo_lines(person_.MEMO);
    std::vector<bool> matched(card_.memo.size(), false);
    std::vector<std::size_t> match(lines.size(), kNone);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string text = base::cp437_to_utf8(lines[i]);
      for (std::size_t j = 0; j < card_.memo.size() && match[i] == kNone; ++j)
        if (!matched[j] && without_trailing_blanks(card_.memo[j].text) == text) {
          matched[j] = true;
          match[i] = j;
        }
    }
    for (std::size_t j = 0; j < card_.memo.size(); ++j)
      if (std::optional<std::size_t> from = card_.memo[j].from;
          from && !matched[j] && card_.owners[*from] == FieldGroup::memo)
        kept_[*from] = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::optional<std::size_t> from =
          match[i] == kNone ? std::nullopt : card_.memo[match[i]].from;
      if (!from || !kept_[*from]) uncovered_.push_back(lines[i]);
    }
  }

  // The groups ("item1") of the properties written out, which new phones leave to them.
  std::vector<std::string> taken_groups() const {
    std::vector<std::string> taken;
    for (std::size_t i = 0; i < card_.properties.size(); ++i)
      if (kept_[i] && !card_.properties[i].group.empty())
        taken.push_back(card_.properties[i].group);
    return taken;
  }

  bool has_kept(std::string_view name) const {
    for (std::size_t i = 0; i < card_.properties.size(); ++i)
      if (kept_[i] && card_.properties[i].name == name) return true;
    return false;
  }

  void write_stored_properties() {
    bool uid_written = false;
    for (std::size_t i = 0; i < card_.properties.size(); ++i) {
      const FieldGroup g = card_.owners[i];
      if (is_field_group(g) && anew(g) && i == first_of(g))
        for (const std::string& l : new_lines(g)) line(l);
      if (!kept_[i]) continue;
      // A card of 2.1 may have come without the FN that later versions must have.
      if (g == FieldGroup::name && i == first_of(g) && !has_kept("FN")) line(new_lines(g).front());
      const VcardProperty& p = card_.properties[i];
      if (p.name == "UID" && !uid_written) {
        VcardProperty uid = p;
        uid.value = uid_;
        line(content_line(uid));
        uid_written = true;
        continue;
      }
      line(content_line(p));
    }
  }

  void write_group_at_end(FieldGroup g) {
    if (anew(g) && first_of(g) == kNone)
      for (const std::string& l : new_lines(g)) line(l);
  }

  // Not folded: the 75-byte fold is only advised, and abook reads a folded line as cut
  // at its first break.
  void line(const std::string& content) { out_ += content + "\r\n"; }

  const book::NamesBuffer& person_;
  VcardVersion version_;
  std::string_view uid_;
  const StoredCard& card_;
  PersonLines fields_;
  std::array<bool, kFieldGroups.size()> anew_{};
  std::array<std::size_t, kFieldGroups.size()> first_{};
  // FN and N; ADR; TELs; ORG; CATEGORIES; BDAY: the groups in the order of kFieldGroups.
  std::array<std::vector<std::string>, kFieldGroups.size() - 1> new_lines_;
  std::vector<bool> kept_;              // for each stored property
  std::vector<std::string> uncovered_;  // memo lines in code page 437
  std::string out_;
};

}  // namespace

std::string vcard_of(const book::NamesBuffer& person, VcardVersion version, std::string_view uid,
                     const StoredCard* stored) {
  static const StoredCard kNoCard;
  if (!stored || stored->properties.empty())
    return CardOverlay(person, version, uid, kNoCard).write();
  VcardVersion own = stored->version == "4.0" ? VcardVersion::v4_0 : VcardVersion::v3_0;
  return CardOverlay(person, own, uid, *stored).write();
}

ExportedCard exported_card(const book::NamesBuffer& person, std::uint32_t record,
                           VcardVersion version, const KeptCard& kept) {
  if (!kept.payload) return {vcard_of(person, version, kept.uid, nullptr), ""};
  std::string problem;
  std::optional<StoredCard> card = parse_stored_card(*kept.payload, problem);
  if (card && !card->properties.empty() && card->version != "3.0" && card->version != "4.0") {
    problem = "the card store's card is of version " + card->version + ", not 3.0 or 4.0";
    card.reset();
  }
  if (card) return {vcard_of(person, version, kept.uid, &*card), ""};
  return {vcard_of(person, version, kept.uid, nullptr),
          "record " + std::to_string(record) + " (" +
              PersonLines(person, version).full_name(kept.uid) + "): " + problem};
}

}  // namespace kithly::exchange
