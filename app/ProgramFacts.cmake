# The program's facts, in this one place. CMake writes them into the project version,
# the Windows version resource and manifest (app/morvelin.rc.in,
# gui/win32/morvelin.manifest.in), the header the program is compiled with
# (app/ProgramFacts.h.in), the packages, the desktop entry and the manual page. Both
# builds then report the same strings (tests/app/program_environment_test.cpp).
#
# Every text is printable ASCII without quotes or backslashes, since it is pasted into
# C strings, resource scripts and XML; the build stops on anything else.

set(MORVELIN_PRODUCT_NAME "Morvelin")
set(MORVELIN_COMPANY_NAME "Norvalde")
set(MORVELIN_FILE_DESCRIPTION "AutoCAD script producer")
# Four numbers up to 65535, as the version resource holds them.
set(MORVELIN_FILE_VERSION "0.14.0.10")
set(MORVELIN_PRODUCT_VERSION "0.14")
set(MORVELIN_COMMENTS "Sheet grids, coordinate crosses and save scripts for AutoCAD")
set(MORVELIN_INTERNAL_NAME "")
set(MORVELIN_LEGAL_COPYRIGHT "")
set(MORVELIN_LEGAL_TRADEMARKS "")
set(MORVELIN_ORIGINAL_FILENAME "")
# Who answers for the packages (the Debian package's maintainer, with the company's name).
set(MORVELIN_PACKAGE_CONTACT "morvelin@norvalde.example")
# The Windows Installer package's upgrade code: the same for every version, so that a new
# version finds the installed one and replaces it. Never change it.
set(MORVELIN_UPGRADE_CODE "A10BEA63-BFD6-47AA-9C26-2A4F72791C8A")
# The language of the one string table (Swedish); its code page is always 1252 (04E4).
set(MORVELIN_VERSION_LANGUAGE "041D")

# --- Checks and derived forms; nothing to edit below.

foreach(fact PRODUCT_NAME COMPANY_NAME FILE_DESCRIPTION FILE_VERSION PRODUCT_VERSION COMMENTS
             INTERNAL_NAME LEGAL_COPYRIGHT LEGAL_TRADEMARKS ORIGINAL_FILENAME VERSION_LANGUAGE)
  if(MORVELIN_${fact} MATCHES "[^ -~]" OR MORVELIN_${fact} MATCHES "[\"\\<>&]")
    message(FATAL_ERROR "MORVELIN_${fact} \"${MORVELIN_${fact}}\": only printable ASCII "
                        "without quotes, backslashes and <>& is allowed")
  endif()
endforeach()
if(NOT MORVELIN_FILE_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "MORVELIN_FILE_VERSION \"${MORVELIN_FILE_VERSION}\" is not four numbers")
endif()
foreach(part 1 2 3 4)
  if(CMAKE_MATCH_${part} GREATER 65535)
    message(FATAL_ERROR "MORVELIN_FILE_VERSION \"${MORVELIN_FILE_VERSION}\": a number above 65535")
  endif()
endforeach()
if(NOT MORVELIN_VERSION_LANGUAGE MATCHES "^[0-9A-F][0-9A-F][0-9A-F][0-9A-F]$")
  message(FATAL_ERROR "MORVELIN_VERSION_LANGUAGE \"${MORVELIN_VERSION_LANGUAGE}\" is not four hexadecimal digits")
endif()
string(REPLACE "." "," MORVELIN_FILE_VERSION_COMMAS "${MORVELIN_FILE_VERSION}")
string(TOLOWER "${MORVELIN_PRODUCT_NAME}" MORVELIN_PACKAGE_NAME)

# The entries of the string table, in the order the resource lists them: key, then the
# variable that holds its value.
set(MORVELIN_VERSION_TABLE
  CompanyName MORVELIN_COMPANY_NAME
  FileDescription MORVELIN_FILE_DESCRIPTION
  FileVersion MORVELIN_FILE_VERSION
  InternalName MORVELIN_INTERNAL_NAME
  LegalCopyright MORVELIN_LEGAL_COPYRIGHT
  LegalTrademarks MORVELIN_LEGAL_TRADEMARKS
  OriginalFilename MORVELIN_ORIGINAL_FILENAME
  ProductName MORVELIN_PRODUCT_NAME
  ProductVersion MORVELIN_PRODUCT_VERSION
  Comments MORVELIN_COMMENTS)
# The same entries as resource-script lines.
set(MORVELIN_RC_STRINGS "")
set(rest ${MORVELIN_VERSION_TABLE})
while(rest)
  list(POP_FRONT rest key variable)
  string(APPEND MORVELIN_RC_STRINGS "            VALUE \"${key}\", \"${${variable}}\\0\"\n")
endwhile()
unset(rest)
