# The Debian package made by `cpack -G DEB` in the build folder: what cmake --install
# puts in place, under /usr, with its dependencies taken from the linked libraries.
set(KITHLY_MAINTAINER "KITHLY maintainers <maintainers@kithly.example>"
    CACHE STRING "Maintainer field of the Debian package: a name and an address")

# The changelog a Debian package carries, compressed as Debian wants it.
configure_file(packaging/changelog.in changelog @ONLY)
add_custom_command(OUTPUT changelog.gz
  COMMAND gzip -9n -c changelog > changelog.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kithly)
set(CPACK_PACKAGE_VENDOR "the KITHLY developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal address book, full-screen in the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "KITHLY keeps people (name, addresses, four phones, company, category, birthday\n"
    "and a memo), a list of categories and your own settings in keyed data files\n"
    "that are never lost or silently rewritten. You browse people by last name,\n"
    "phone, company, birthday and category with a type-ahead locator, edit them in\n"
    "full-screen forms and print nine reports. It runs in a UTF-8 terminal of at\n"
    "least 80 columns and 25 lines, keyboard only.\n"
    "\n"
    "kithly-tool checks and repairs the data files, imports people from CSV and\n"
    "vCard files (2.1, 3.0 and 4.0), exports them as CSV or vCards and their\n"
    "birthdays as an iCalendar file, answers mutt's query_command, finds people and\n"
    "lists the coming birthdays from the shell, and adds the sender of a mail piped\n"
    "to it (add-email), for a key of the mail program. The exports and look-ups\n"
    "work while the program is open.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KITHLY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The font the PDF of a report is set in; the libraries come from what the programs link.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
