# What the packages hold and how CPack makes them (tools/package.sh runs it):
#   Linux:   a Debian package. The program, its window module and its help page live
#            together in /usr/lib/morvelin/, where the program loads the module and the
#            window finds the help page beside the program:
#            the page and its pictures are in /usr/share/morvelin/, with links to each
#            beside the program, so that the page's own relative addresses find them;
#            /usr/bin/morvelin is a link to the program. Beside them: the manual page, the desktop
#            entry with its icon, and the copyright and changelog files.
#   Windows: a zip of one folder: morvelin.exe, the help page with its pictures, README.txt;
#            and a Windows Installer package (MSI) of the same files for Program Files, with
#            a Start-menu shortcut and a mark that it was installed for every user
#            (base/Paths.h), from packaging/morvelin.wxs.in: tools/package.sh installs the
#            files into package/msi-files and compiles package/morvelin.wxs with wixl.
# Texts come from the program's facts (app/ProgramFacts.cmake).

set(package_dir ${PROJECT_BINARY_DIR}/package)
file(READ ${PROJECT_SOURCE_DIR}/packaging/third-party-notices.txt MORVELIN_THIRD_PARTY_NOTICES)
set(MORVELIN_PACKAGE_MAINTAINER "${MORVELIN_COMPANY_NAME} <${MORVELIN_PACKAGE_CONTACT}>")

if(WIN32)
  install(TARGETS morvelin RUNTIME DESTINATION .)
  install(FILES ${MORVELIN_HELP_FILES} DESTINATION .)
  # Windows line ends throughout, also in the notices pasted in.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in ${package_dir}/README.lf @ONLY)
  file(READ ${package_dir}/README.lf readme)
  file(GENERATE OUTPUT ${package_dir}/README.txt CONTENT "${readme}" NEWLINE_STYLE CRLF)
  install(FILES ${package_dir}/README.txt DESTINATION .)

  # Windows Installer holds a version as major.minor.build up to 255.255.65535 and compares
  # these three only; the fourth number is shown, not compared.
  string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)" msi_version "${MORVELIN_FILE_VERSION}")
  if(CMAKE_MATCH_1 GREATER 255 OR CMAKE_MATCH_2 GREATER 255 OR CMAKE_MATCH_3 GREATER 65534)
    message(FATAL_ERROR "MORVELIN_FILE_VERSION \"${MORVELIN_FILE_VERSION}\": the Windows Installer "
                        "package needs at most 255.255.65534 in the first three numbers")
  endif()
  # The first version the package does not replace (it refuses to replace it instead).
  math(EXPR next_build "${CMAKE_MATCH_3} + 1")
  set(MORVELIN_MSI_UPGRADE_BELOW ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${next_build})
  # wixl takes the files relative to the folder it runs in, package/.
  set(MORVELIN_MSI_FILES msi-files)
  # The name base/Paths.h gives kInstalledForEveryUserMark.
  set(MORVELIN_INSTALLED_MARK installed-for-every-user.txt)
  file(GENERATE OUTPUT ${package_dir}/${MORVELIN_INSTALLED_MARK} CONTENT
"${MORVELIN_PRODUCT_NAME} was installed here for every user of this computer by its Windows
Installer package. Each user's definitions are kept in
%APPDATA%\\${MORVELIN_COMPANY_NAME}\\${MORVELIN_PACKAGE_NAME}.ini.
" NEWLINE_STYLE CRLF)
  set(MORVELIN_MSI_HELP_FILES "")
  foreach(file ${MORVELIN_HELP_FILES})
    get_filename_component(name ${file} NAME)
    string(MAKE_C_IDENTIFIER "Help_${name}" id)
    string(APPEND MORVELIN_MSI_HELP_FILES
      "            <File Id=\"${id}\" Name=\"${name}\" Source=\"${MORVELIN_MSI_FILES}/${name}\"/>\n")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/morvelin.wxs.in ${package_dir}/morvelin.wxs @ONLY)
  file(WRITE ${package_dir}/msi-file-name
       ${MORVELIN_PACKAGE_NAME}-${MORVELIN_FILE_VERSION}-windows-x64.msi)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${MORVELIN_PACKAGE_NAME}-${MORVELIN_FILE_VERSION}-windows-x64)
  # One folder of that name, so that unpacking does not scatter the files.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  include(GNUInstallDirs)
  set(program_dir lib/${MORVELIN_PACKAGE_NAME})
  set(data_dir ${CMAKE_INSTALL_DATADIR}/${MORVELIN_PACKAGE_NAME})
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${MORVELIN_PACKAGE_NAME})
  install(TARGETS morvelin RUNTIME DESTINATION ${program_dir})
  if(TARGET morvelin_window_module)
    # Beside the program, where it loads the module from when the window opens.
    install(TARGETS morvelin_window_module LIBRARY DESTINATION ${program_dir} PERMISSIONS
            OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    target_link_options(morvelin_window_module PRIVATE -Wl,-z,relro,-z,now)
  endif()
  install(FILES ${MORVELIN_HELP_FILES} DESTINATION ${data_dir})
  # Relative links, made here and installed as links.
  file(MAKE_DIRECTORY ${package_dir}/bin ${package_dir}/lib)
  file(CREATE_LINK ../${program_dir}/morvelin ${package_dir}/bin/${MORVELIN_PACKAGE_NAME} SYMBOLIC)
  install(FILES ${package_dir}/bin/${MORVELIN_PACKAGE_NAME} DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(file ${MORVELIN_HELP_FILES})
    get_filename_component(name ${file} NAME)
    file(CREATE_LINK ../../${data_dir}/${name} ${package_dir}/lib/${name} SYMBOLIC)
    install(FILES ${package_dir}/lib/${name} DESTINATION ${program_dir})
  endforeach()

  string(TOUPPER "${MORVELIN_PACKAGE_NAME}" MORVELIN_PACKAGE_NAME_UPPER)
  configure_file(${PROJECT_SOURCE_DIR}/docs/morvelin.1.in ${package_dir}/morvelin.1 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${package_dir}/changelog @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${package_dir}/copyright @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/morvelin.desktop.in
                 ${package_dir}/${MORVELIN_PACKAGE_NAME}.desktop @ONLY)
  # Compressed as Debian wants them: most strongly, without name or time stamp.
  find_program(MORVELIN_GZIP gzip REQUIRED)
  foreach(file morvelin.1 changelog)
    add_custom_command(OUTPUT ${package_dir}/${file}.gz
      COMMAND ${MORVELIN_GZIP} -9nc ${package_dir}/${file} > ${package_dir}/${file}.gz
      DEPENDS ${package_dir}/${file}
      VERBATIM)
  endforeach()
  add_custom_target(morvelin_package_files ALL
    DEPENDS ${package_dir}/morvelin.1.gz ${package_dir}/changelog.gz)
  install(FILES ${package_dir}/morvelin.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 RENAME ${MORVELIN_PACKAGE_NAME}.1.gz)
  install(FILES ${package_dir}/${MORVELIN_PACKAGE_NAME}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/morvelin.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${MORVELIN_PACKAGE_NAME}.svg)
  install(FILES ${package_dir}/copyright ${package_dir}/changelog.gz DESTINATION ${doc_dir})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${MORVELIN_PACKAGE_NAME})
  # A read-only table of linked functions, as Debian builds its programs.
  target_link_options(morvelin PRIVATE -Wl,-z,relro,-z,now)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MORVELIN_PACKAGE_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The libraries the program and its window module link (Qt, the C++ runtime) as
  # dependencies.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${MORVELIN_FILE_DESCRIPTION} for sheet grids")
  set(CPACK_PACKAGE_DESCRIPTION "${MORVELIN_PRODUCT_NAME} turns one section of a sheet definition (an INI text) into
AutoCAD command scripts: a grid script that draws a labelled sheet grid, a
cross script that inserts coordinate-cross blocks in every cell, a save
script that saves and optionally plots one drawing per cell, and a list of
the cell labels. It has a window and a command line.")
endif()

# The programs without their symbol tables.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_NAME ${MORVELIN_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "${MORVELIN_COMPANY_NAME}")
set(CPACK_PACKAGE_CONTACT "${MORVELIN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${MORVELIN_FILE_VERSION})
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
set(CPACK_SET_DESTDIR OFF)
include(CPack)
