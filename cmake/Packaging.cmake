# What `cmake --install` puts where, and the two Debian packages CPack makes of it:
# codeswap (the app, its art, the desktop entry and icons) and codeswap-service (the service,
# its demo catalogue and its systemd unit).
if(TARGET codeswap)
  install(TARGETS codeswap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT codeswap)
  # The installed program finds its art in ../share/codeswap beside its own folder.
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/codeswap
          COMPONENT codeswap PATTERN "README.md" EXCLUDE)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
          COMPONENT codeswap)
endif()
install(TARGETS codeswap-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT codeswap-service)
install(FILES ${CMAKE_SOURCE_DIR}/service/demo/catalogue.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/codeswap-service COMPONENT codeswap-service)
# The app's browser build, when scripts/web_deps.sh made one: the service serves it at /play/.
set(CODESWAP_WEB_PLAY_DIR ${CMAKE_SOURCE_DIR}/build/web/play CACHE PATH
    "The staged browser build that the tests use and the service package carries")
install(DIRECTORY ${CODESWAP_WEB_PLAY_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/codeswap-service/play
        COMPONENT codeswap-service OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/service/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/codeswap-service COMPONENT codeswap-service)
# The unit names the installed paths, so it is written at install time, for the prefix installed
# to (a package's /usr included).
install(CODE "
  set(CODESWAP_BINDIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(CODESWAP_DATADIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}\")
  configure_file(${CMAKE_SOURCE_DIR}/service/systemd/codeswap-service.service.in
                 \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/system/codeswap-service.service\"
                 @ONLY)" COMPONENT codeswap-service)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME codeswap)
set(CPACK_PACKAGE_VENDOR "codeswap")
set(CPACK_PACKAGE_CONTACT "codeswap developers <dev@codeswap.localhost>")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL codeswap codeswap-service)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_CODESWAP_PACKAGE_NAME codeswap)
set(CPACK_DEBIAN_CODESWAP_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_CODESWAP_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_CODESWAP_DESCRIPTION
    "Swap friend codes and promotional keys for online games\nThe app of the codeswap code exchange: a searchable catalogue of games, the\ncodes other players posted, one-tap copies and posting your own code.")
set(CPACK_DEBIAN_CODESWAP-SERVICE_PACKAGE_NAME codeswap-service)
set(CPACK_DEBIAN_CODESWAP-SERVICE_PACKAGE_SECTION net)
set(CPACK_DEBIAN_CODESWAP-SERVICE_DESCRIPTION
    "Code-exchange service of the codeswap app\nServes the catalogue, the posted codes, registration by e-mail and copies\nover HTTP, with an SQLite store.")
include(CPack)
