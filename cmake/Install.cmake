# What `cmake --install` puts under the prefix: the library and its headers, a
# pkg-config file and a CMake package for a host's own build, the tools (see
# sim/ and examples/), the READMEs and the C host example.
include(CMakePackageConfigHelpers)

set(ZMDUAL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zm_sdk_dual_server)

install(TARGETS zm_sdk_dual_server EXPORT zm_sdk_dual_serverTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/zm_sdk_dual_server.h
              ${PROJECT_BINARY_DIR}/include/zm_sdk_dual_server_version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# find_package(zm_sdk_dual_server 1 REQUIRED) -> zm_sdk_dual_server::zm_sdk_dual_server
install(EXPORT zm_sdk_dual_serverTargets NAMESPACE zm_sdk_dual_server::
  FILE zm_sdk_dual_serverTargets.cmake DESTINATION ${ZMDUAL_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zm_sdk_dual_serverConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zm_sdk_dual_serverConfig.cmake INSTALL_DESTINATION ${ZMDUAL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zm_sdk_dual_serverConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zm_sdk_dual_serverConfig.cmake
              ${PROJECT_BINARY_DIR}/zm_sdk_dual_serverConfigVersion.cmake
  DESTINATION ${ZMDUAL_CMAKE_DIR})

# pkg-config: the paths are taken from where the .pc file lies, so the tree
# works under whatever prefix it is installed (cmake --install --prefix DIR).
set(ZMDUAL_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(ZMDUAL_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
else()
  file(RELATIVE_PATH up /p/${ZMDUAL_PC_DIR} /p)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(ZMDUAL_PC_PREFIX "\${pcfiledir}/${up}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(ZMDUAL_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
else()
  set(ZMDUAL_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(ZMDUAL_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
else()
  set(ZMDUAL_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/zm_sdk_dual_server.pc.in
  ${PROJECT_BINARY_DIR}/zm_sdk_dual_server.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zm_sdk_dual_server.pc DESTINATION ${ZMDUAL_PC_DIR})

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${PROJECT_SOURCE_DIR}/sim/README.md)
  install(FILES ${PROJECT_SOURCE_DIR}/sim/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
    RENAME README.cardsim.md)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/examples/host.c DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/examples/host_cmake/CMakeLists.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples/host_cmake)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/examples/run_host.sh DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
