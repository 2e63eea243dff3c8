#include <gtest/gtest.h>

#include "print/report_format.h"
#include "reports/report_fixture.h"
#include "reports/reports.h"

namespace kithly::reports {
namespace {

using testing::Page;
using testing::Person;

class CompanyReport : public testing::ReportTest {};

Page companies_page() {
  Page p;
  p.at(1, 1, "Date:").at(1, 7, " 1/05/90").at(1, 36, "COMPANIES").at(1, 65, "Time:");
  p.at(1, 71, " 9:05AM").at(4, 10, "Company / Address").at(4, 51, "Contact / Phones");
  return p.at(5, 1, std::string(79, '_')).at(56, 37, "PAGE").at(56, 42, "  1");
}

TEST_F(CompanyReport, OneBlockPerCompanyFromItsFirstPersonWithTheMemoLayout) {
  add({.fname = "Ann",
       .lname = "Acme",
       .address = "1 Road",
       .city = "Salem",
       .state = "OR",
       .zip = "97301",
       .h_phone = "(555)000-1111",
       .w_phone = "(555)000-2222",
       .phone_label1 = " Car ",
       .company = "Acme"});
  // Bob and Cy share Ann's company and come after her, so they add nothing; Nobody has no company
  // and gets no block.
  add({.fname = "Bob", .lname = "Acme", .address = "2 Road", .company = "Acme"});
  add({.fname = "Cy", .lname = "Acme", .address = "3 Road", .company = "Acme"});
  add({.fname = "Nobody", .lname = "Blank", .address = "4 Road"});
  add({.fname = "Zoe",
       .lname = "Zenith",
       .phone_2 = "(555)999-8888",
       .phone_label2 = "Pager",
       .company = "Zenith",
       .memo = {{1, "First line"}, {2, "Second"}, {5, "Fifth"}}});
  CO_RPT();
  Page p = companies_page();
  p.at(6, 10, "Acme").at(7, 10, "1 Road").at(7, 47, "Ann Acme");
  p.at(8, 51, "Work:").at(8, 57, "(555)000-2222");
  p.at(9, 10, "Salem OR 97301").at(9, 51, "Home:").at(9, 57, "(555)000-1111");
  // Without a memo the separator stands seven lines below the company name, here 6 + 7 = 13.
  p.at(10, 39, "Car:").at(11, 39, ":").at(13, 1, std::string(80, '-'));
  p.at(14, 10, "Zenith").at(15, 47, "Zoe Zenith").at(16, 51, "Work:");
  p.at(17, 10, "No address has been entered.").at(17, 51, "Home:").at(18, 39, ":");
  p.at(19, 2, "Memo:").at(19, 39, "Pager:").at(19, 57, "(555)999-8888");
  p.at(20, 2, "First line").at(21, 2, "Second").at(24, 2, "Fifth");
  testing::expect_pages(printed_pages(), {p.at(25, 1, std::string(80, '-'))});
}

// The key holds Acme, ACME and acme as one company: one block, from the first of them.
TEST_F(CompanyReport, ACompanyWhoseCapitalsDifferPrintsOnce) {
  add({.fname = "Ann", .lname = "One", .company = "Acme"});
  add({.fname = "Bob", .lname = "Two", .company = "ACME"});
  add({.fname = "Cy", .lname = "Three", .company = "acme"});
  CO_RPT();
  Page p = companies_page();
  p.at(6, 10, "Acme").at(7, 47, "Ann One").at(8, 51, "Work:");
  p.at(9, 10, "No address has been entered.").at(9, 51, "Home:");
  p.at(10, 39, ":").at(11, 39, ":").at(13, 1, std::string(80, '-'));
  testing::expect_pages(printed_pages(), {p});
}

TEST_F(CompanyReport, AMemoWithTextOnlyOnItsLastLine) {
  add({.fname = "Ann",
       .lname = "Acme",
       .address = "1 Road",
       .company = "Acme",
       .memo = {{20, "The very end"}}});
  CO_RPT();
  Page p = companies_page();
  p.at(6, 10, "Acme").at(7, 10, "1 Road").at(7, 47, "Ann Acme").at(8, 51, "Work:");
  p.at(9, 51, "Home:").at(10, 39, ":").at(11, 2, "Memo:").at(11, 39, ":");
  // Memo line 1 blank on line 12, lines 2 to 20 on lines 13 to 31.
  p.at(31, 2, "The very end").at(32, 1, std::string(80, '-'));
  testing::expect_pages(printed_pages(), {p});
}

// The block moves whole; the memo lines and the separator go on below a fresh header.
TEST_F(CompanyReport, MemoLinesContinueOnTheNextPage) {
  for (const char* company : {"Acme", "Zenith"})
    add({.fname = "Ann",
         .lname = company,
         .company = company,
         .memo = {{2, "Two"}, {17, "Seventeen"}, {19, "Nineteen"}}});
  CO_RPT();
  auto block = [](Page& p, int top, const std::string& company) {
    p.at(top, 10, company).at(top + 1, 47, "Ann " + company).at(top + 2, 51, "Work:");
    p.at(top + 3, 10, "No address has been entered.").at(top + 3, 51, "Home:");
    p.at(top + 4, 39, ":").at(top + 5, 2, "Memo:").at(top + 5, 39, ":");
  };
  Page first = companies_page();
  block(first, 6, "Acme");
  first.at(13, 2, "Two").at(28, 2, "Seventeen").at(30, 2, "Nineteen");
  first.at(31, 1, std::string(80, '-'));
  block(first, 32, "Zenith");  // memo lines 2 to 17 on lines 39 to 54, the last of the body
  first.at(39, 2, "Two").at(54, 2, "Seventeen");
  Page second = companies_page().at(56, 42, "  2");
  second.at(7, 2, "Nineteen").at(8, 1, std::string(80, '-'));
  testing::expect_pages(printed_pages(), {first, second});
}

TEST_F(CompanyReport, WithoutAnyCompanyTheBlockShowsOnlyItsFixedTexts) {
  // Nobody's address and phone label must stay out of the block, since a person without a company
  // does not supply its details.
  add({.fname = "Nobody", .lname = "Blank", .address = "4 Road", .phone_label1 = "Car"});
  CO_RPT();
  Page p = companies_page();
  p.at(8, 51, "Work:").at(9, 51, "Home:").at(13, 1, std::string(80, '-'));
  testing::expect_pages(printed_pages(), {p});
}

}  // namespace
}  // namespace kithly::reports
