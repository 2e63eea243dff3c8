#include "exchange/contact_csv_mapping.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/contact_csv_dates.h"
#include "exchange/kept_csv_column.h"
#include "exchange/vcard_values.h"

namespace kithly::exchange {

namespace {

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != separator) continue;
    std::string_view part = text.substr(start, i - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) parts.emplace_back(part);
    start = i + 1;
  }
  return parts;
}

// The parts that are not empty, `between` each two.
std::string joined(std::initializer_list<std::string> parts, std::string_view between) {
  std::string out;
  for (const std::string& part : parts)
    if (!part.empty()) out += (out.empty() ? "" : std::string(between)) + part;
  return out;
}

// The TYPE that a label of an export stands for; a label not in the table is a free label.
struct KnownLabel {
  std::string_view label;  // in lower case
  std::string_view types;
};

constexpr std::array<KnownLabel, 8> kPhoneLabels{{{"mobile", "cell"},
                                                  {"home", "home"},
                                                  {"work", "work"},
                                                  {"home fax", "home,fax"},
                                                  {"work fax", "work,fax"},
                                                  {"fax", "fax"},
                                                  {"other fax", "fax"},
                                                  {"pager", "pager"}}};
constexpr std::array<KnownLabel, 2> kPlaceLabels{{{"home", "home"}, {"work", "work"}}};
constexpr std::array<KnownLabel, 2> kWebLabels{{{"home page", "home"}, {"work", "work"}}};
constexpr std::array<KnownLabel, 5> kRelationLabels{{{"spouse", "spouse"},
                                                     {"child", "child"},
                                                     {"parent", "parent"},
                                                     {"friend", "friend"},
                                                     {"relative", "kin"}}};

// Google marks the preferred value's label with "* ": "* Work".
template <std::size_t N>
ValueKind labelled_kind(std::string_view label, const std::array<KnownLabel, N>& known) {
  ValueKind kind;
  if (label.starts_with("* ")) {
    kind.preferred = true;
    label.remove_prefix(2);
  }
  if (label.empty()) return kind;
  for (const KnownLabel& k : known)
    if (lower_case(label) == k.label) {
      kind.types = std::string(k.types);
      return kind;
    }
  kind.label = std::string(label);
  return kind;
}

ValueKind of_type(std::string_view types, std::string_view label = "", bool preferred = false) {
  return {std::string(types), std::string(label), preferred};
}

// The scheme of an IMPP address for the services Google's older export names.
std::string_view im_scheme(std::string_view service) {
  const std::string name = lower_case(service);
  for (auto [known, scheme] :
       std::array<std::pair<std::string_view, std::string_view>, 8>{{{"google talk", "xmpp"},
                                                                     {"jabber", "xmpp"},
                                                                     {"aim", "aim"},
                                                                     {"yahoo", "ymsgr"},
                                                                     {"skype", "skype"},
                                                                     {"msn", "msnim"},
                                                                     {"icq", "icq"},
                                                                     {"qq", "x-qq"}}})
    if (name == known) return scheme;
  return "";
}

// The group Google puts every contact in: "* myContacts", "* My Contacts", and in its
// Outlook CSV "myContacts".
bool everyones_group(std::string_view group) {
  std::string name;
  for (char c : lower_case(group))
    if (c != ' ' && c != '*') name += c;
  return name == "mycontacts";
}

// Google's groups: its own (marked "* ") after the user's, without the one every contact is
// in.
std::vector<std::string> google_groups(std::string_view cell) {
  std::vector<std::string> users, own;
  for (std::string& group : several_values(cell)) {
    if (everyones_group(group)) continue;
    if (group.starts_with("* "))
      own.push_back(group.substr(2));
    else
      users.push_back(std::move(group));
  }
  users.insert(users.end(), own.begin(), own.end());
  return users;
}

// A group of columns "<kind> N - <part>" of Google's export.
class Numbered {
 public:
  Numbered(ContactRow& row, std::string_view kind, int n)
      : row_(row), prefix_(std::string(kind) + " " + std::to_string(n) + " - ") {}
  std::string take(std::string_view part) { return row_.take(prefix_ + std::string(part)); }
  std::string peek(std::string_view part) const { return row_.peek(prefix_ + std::string(part)); }
  // The older set calls it Type, the newer Label.
  std::string peek_label() const {
    std::string type = peek("Type");
    return type.empty() ? peek("Label") : type;
  }
  std::string label() {
    std::string label = peek_label();
    take("Type");
    take("Label");
    return label;
  }

 private:
  ContactRow& row_;
  std::string prefix_;
};

void google_card(ContactRow& row, ContactCard& card, bool older) {
  if (older) {
    card.full_name(row.take("Name"));
    card.name(row.take("Family Name"), row.take("Given Name"), row.take("Additional Name"),
              row.take("Name Prefix"), row.take("Name Suffix"));
  } else {
    card.name(row.take("Last Name"), row.take("First Name"), row.take("Middle Name"),
              row.take("Name Prefix"), row.take("Name Suffix"));
  }
  card.text("NICKNAME", row.take("Nickname"));
  if (older) {
    for (int n : row.numbers("Organization")) {
      Numbered org(row, "Organization", n);
      card.organization(org.take("Name"), org.take("Department"));
      card.text("TITLE", org.take("Title"));
    }
  } else {
    card.organization(row.take("Organization Name"), row.take("Organization Department"));
    card.text("TITLE", row.take("Organization Title"));
  }
  for (int n : row.numbers("Phone")) {
    Numbered phone(row, "Phone", n);
    std::vector<std::string> numbers = several_values(phone.take("Value"));
    if (numbers.empty()) continue;
    ValueKind kind = labelled_kind(phone.label(), kPhoneLabels);
    for (const std::string& number : numbers) {
      card.phone(number, kind);
      kind.preferred = false;  // the label's mark is the first value's
    }
  }
  for (int n : row.numbers("E-mail")) {
    Numbered email(row, "E-mail", n);
    std::vector<std::string> addresses = several_values(email.take("Value"));
    if (addresses.empty()) continue;
    ValueKind kind = labelled_kind(email.label(), kPlaceLabels);
    for (const std::string& address : addresses) {
      card.email(address, kind);
      kind.preferred = false;
    }
  }
  for (int n : row.numbers("Address")) {
    Numbered adr(row, "Address", n);
    std::string parts[8];
    const char* names[8] = {"PO Box", "Extended Address", "Street",  "City",
                            "Region", "Postal Code",      "Country", "Formatted"};
    bool any = false;
    for (int i = 0; i < 8; ++i) {
      parts[i] = adr.take(names[i]);
      any = any || !parts[i].empty();
    }
    if (!any) continue;
    card.address(labelled_kind(adr.label(), kPlaceLabels), parts[0], parts[1], parts[2], parts[3],
                 parts[4], parts[5], parts[6], parts[7]);
  }
  for (int n : row.numbers("Website")) {
    Numbered web(row, "Website", n);
    std::vector<std::string> links = several_values(web.take("Value"));
    if (links.empty()) continue;
    ValueKind kind = labelled_kind(web.label(), kWebLabels);
    for (const std::string& link : links) card.typed("URL", link, kind);
  }
  card.date("BDAY", row.take("Birthday"));
  for (int n : row.numbers("Event")) {
    Numbered event(row, "Event", n);
    std::string label = lower_case(event.peek_label());
    if ((label == "anniversary" || label == "* anniversary") && !event.peek("Value").empty()) {
      event.label();
      card.date("ANNIVERSARY", event.take("Value"));
    }
  }
  card.categories(google_groups(row.take(older ? "Group Membership" : "Labels")));
  card.text("NOTE", row.take("Notes"));
  for (int n : row.numbers("IM")) {
    Numbered im(row, "IM", n);
    std::string_view scheme = im_scheme(im.peek("Service"));
    std::vector<std::string> addresses = several_values(im.peek("Value"));
    if (scheme.empty() || addresses.empty()) continue;
    im.take("Service");
    im.take("Value");
    ValueKind kind = labelled_kind(im.label(), kPlaceLabels);
    for (const std::string& address : addresses)
      card.typed("IMPP", std::string(scheme) + ":" + address, kind);
  }
  for (int n : row.numbers("Relation")) {
    Numbered relation(row, "Relation", n);
    std::vector<std::string> names = several_values(relation.take("Value"));
    if (names.empty()) continue;
    ValueKind kind = labelled_kind(relation.label(), kRelationLabels);
    for (const std::string& name : names)
      card.typed("RELATED", vcard_text(name), kind, {{"VALUE", "text"}});
  }
  if (std::string photo = row.take("Photo"); !photo.empty()) card.written("PHOTO", photo);
  const char* phonetic[3][2] = {{"Phonetic First Name", "Given Name Yomi"},
                                {"Phonetic Middle Name", "Additional Name Yomi"},
                                {"Phonetic Last Name", "Family Name Yomi"}};
  const char* properties[3] = {"X-PHONETIC-FIRST-NAME", "X-PHONETIC-MIDDLE-NAME",
                               "X-PHONETIC-LAST-NAME"};
  for (int i = 0; i < 3; ++i) card.text(properties[i], row.take(phonetic[i][older ? 1 : 0]));
}

void outlook_card(ContactRow& row, ContactCard& card) {
  // What the export writes in a column it has nothing for.
  const std::pair<const char*, const char*> nothing[] = {
      {"Birthday", "0/0/00"},    {"Anniversary", "0/0/00"}, {"Gender", "Unspecified"},
      {"Sensitivity", "Normal"}, {"Priority", "Normal"},    {"Private", "False"},
      {"E-mail Type", "SMTP"},   {"E-mail 2 Type", "SMTP"}, {"E-mail 3 Type", "SMTP"}};
  for (auto [column, value] : nothing) row.drop(column, value);
  card.name(row.take("Last Name"), row.take("First Name"), row.take("Middle Name"),
            row.take("Title"), row.take("Suffix"));
  card.text("NICKNAME", row.take("Nickname"));
  card.organization(row.take("Company"), row.take("Department"));
  card.text("TITLE", row.take("Job Title"));
  const std::pair<const char*, ValueKind> phones[] = {
      {"Home Phone", of_type("home")},
      {"Home Phone 2", of_type("home")},
      {"Business Phone", of_type("work")},
      {"Business Phone 2", of_type("work")},
      {"Mobile Phone", of_type("cell")},
      {"Primary Phone", of_type("", "Primary", true)},
      {"Company Main Phone", of_type("work", "Company")},
      {"Other Phone", of_type("", "Other")},
      {"Car Phone", of_type("", "Car")},
      {"Assistant's Phone", of_type("", "Assistant")},
      {"Callback", of_type("", "Callback")},
      {"Radio Phone", of_type("", "Radio")},
      {"ISDN", of_type("", "ISDN")},
      {"Telex", of_type("", "Telex")},
      {"TTY/TDD Phone", of_type("textphone")},
      {"Pager", of_type("pager")},
      {"Business Fax", of_type("work,fax")},
      {"Home Fax", of_type("home,fax")},
      {"Other Fax", of_type("fax")}};
  for (const auto& [column, kind] : phones) card.phone(row.take(column), kind);
  const std::string name =
      joined({row.peek("First Name"), row.peek("Middle Name"), row.peek("Last Name")}, " ");
  for (std::string n : {"", " 2", " 3"}) {
    const std::string address = row.take("E-mail" + n + " Address");
    card.email(address, {});
    // The name shown for an address, when it is only what the export makes of it.
    const std::string shown = "E-mail" + n + " Display Name";
    if (!address.empty() &&
        (row.peek(shown) == address || row.peek(shown) == name + " (" + address + ")"))
      row.take(shown);
  }
  for (auto [place, types] :
       {std::pair{"Business", "work"}, std::pair{"Home", "home"}, std::pair{"Other", ""}}) {
    const std::string p = std::string(place) + " ";
    std::string country = row.take(p + "Country/Region");
    if (country.empty()) country = row.take(p + "Country");
    card.address(
        of_type(types), row.take(p + "Address PO Box"), "",
        joined({row.take(p + "Street"), row.take(p + "Street 2"), row.take(p + "Street 3")}, "\n"),
        row.take(p + "City"), row.take(p + "State"), row.take(p + "Postal Code"), country,
        row.take(p + "Address"));
  }
  card.typed("URL", row.take("Web Page"), {});
  card.typed("URL", row.take("Personal Web Page"), of_type("home"));
  card.typed("URL", row.take("Business Web Page"), of_type("work"));
  card.date("BDAY", row.take("Birthday"));
  card.date("ANNIVERSARY", row.take("Anniversary"));
  std::vector<std::string> categories = split(row.take("Categories"), ';');
  std::erase_if(categories, everyones_group);
  card.categories(categories);
  card.text("NOTE", row.take("Notes"));
  if (std::string spouse = row.take("Spouse"); !spouse.empty())
    card.written("RELATED", vcard_text(spouse), {{"TYPE", "spouse"}, {"VALUE", "text"}});
  card.text("X-PHONETIC-FIRST-NAME", row.take("Given Yomi"));
  card.text("X-PHONETIC-LAST-NAME", row.take("Surname Yomi"));
}

void thunderbird_card(ContactRow& row, ContactCard& card) {
  card.name(row.take("Last Name"), row.take("First Name"), "", "", "");
  card.full_name(row.take("Display Name"));
  card.text("NICKNAME", row.take("Nickname"));
  card.organization(row.take("Organization"), row.take("Department"));
  card.text("TITLE", row.take("Job Title"));
  card.phone(row.take("Home Phone"), of_type("home"));
  card.phone(row.take("Work Phone"), of_type("work"));
  card.phone(row.take("Mobile Number"), of_type("cell"));
  card.phone(row.take("Fax Number"), of_type("fax"));
  card.phone(row.take("Pager Number"), of_type("pager"));
  card.email(row.take("Primary Email"), of_type("", "", true));
  card.email(row.take("Secondary Email"), {});
  for (auto [place, types] : {std::pair{"Home", "home"}, std::pair{"Work", "work"}}) {
    const std::string p = std::string(place) + " ";
    card.address(of_type(types), "", "",
                 joined({row.take(p + "Address"), row.take(p + "Address 2")}, "\n"),
                 row.take(p + "City"), row.take(p + "State"), row.take(p + "ZipCode"),
                 row.take(p + "Country"));
  }
  card.typed("URL", row.take("Web Page 1"), of_type("work"));
  card.typed("URL", row.take("Web Page 2"), of_type("home"));
  // Its three columns make the birthday only together; else each is kept as it is.
  if (std::optional<std::string> date =
          vcard_date(row.peek("Birth Year"), row.peek("Birth Month"), row.peek("Birth Day"))) {
    for (const char* column : {"Birth Year", "Birth Month", "Birth Day"}) row.take(column);
    card.written("BDAY", *date);
  }
  card.text("NOTE", row.take("Notes"));
}

void abook_card(ContactRow& row, ContactCard& card) {
  card.full_name(row.take("name"));
  card.text("NICKNAME", row.take("nick"));
  // abook's phone is the one it calls the home phone.
  card.phone(row.take("phone"), of_type("home"));
  for (const std::string& address : split(row.take("email"), ',')) card.email(address, {});
  card.text("NOTE", row.take("notes"));
}

}  // namespace

RowCard contact_csv_card(ContactCsvFormat format, ContactRow& row) {
  ContactCard card(row.line());
  switch (format) {
    case ContactCsvFormat::google_older:
    case ContactCsvFormat::google:
      google_card(row, card, format == ContactCsvFormat::google_older);
      break;
    case ContactCsvFormat::outlook:
      outlook_card(row, card);
      break;
    case ContactCsvFormat::thunderbird:
      thunderbird_card(row, card);
      break;
    case ContactCsvFormat::abook:
      abook_card(row, card);
      break;
  }
  for (VcardProperty& kept : row.left_over()) card.add(std::move(kept));
  return {card.card(), card.names_someone()};
}

}  // namespace kithly::exchange
