# velkaro-server: the score service (src/server), its tests (tests/server) and its fuzz
# target. It links the game's own libraries to replay runs. The Debian packages it needs
# are in the score service's list in scripts/setup.
option(VELKARO_SERVER "Build velkaro-server, the score service" ON)
if(NOT VELKARO_SERVER)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(VELKARO_SERVER_DEPS IMPORTED_TARGET cpp-httplib sqlite3 libpqxx icu-uc openssl)
if(NOT VELKARO_SERVER_DEPS_FOUND)
  message(FATAL_ERROR "velkaro-server needs cpp-httplib, SQLite, libpqxx, ICU and OpenSSL "
    "(scripts/setup installs them); -DVELKARO_SERVER=OFF builds without the service")
endif()

file(GLOB SERVER_SOURCES CONFIGURE_DEPENDS src/server/*.cpp)
list(FILTER SERVER_SOURCES EXCLUDE REGEX "/src/server/Main\\.cpp$")
add_library(velkaro_server_core STATIC ${SERVER_SOURCES})
velkaro_include_root(velkaro_server_core server)
target_link_libraries(velkaro_server_core PUBLIC velkaro_app PkgConfig::VELKARO_SERVER_DEPS
  Threads::Threads)
add_executable(velkaro-server src/server/Main.cpp)
target_link_libraries(velkaro-server PRIVATE velkaro_server_core)
install(TARGETS velkaro-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT server
  EXCLUDE_FROM_ALL)

if(VELKARO_TESTS)
  file(GLOB SERVER_TEST_SOURCES CONFIGURE_DEPENDS tests/server/*.cpp)
  add_executable(velkaro_server_tests ${SERVER_TEST_SOURCES})
  target_link_libraries(velkaro_server_tests PRIVATE velkaro_server_core GTest::gtest_main)
  target_compile_definitions(velkaro_server_tests PRIVATE
    VELKARO_BINARY="$<TARGET_FILE:velkaro>"
    VELKARO_SERVER_BINARY="$<TARGET_FILE:velkaro-server>"
    VELKARO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_dependencies(velkaro_server_tests velkaro velkaro-server)
  # The PostgreSQL cases need a database: a temporary cluster that the test run itself
  # starts before them and stops after them (tests/server/postgres-cluster).
  gtest_discover_tests(velkaro_server_tests DISCOVERY_TIMEOUT 60
    TEST_FILTER "-*Postgres*" PROPERTIES TIMEOUT 600)
  gtest_discover_tests(velkaro_server_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "*Postgres*"
    TEST_SUFFIX ".pg" PROPERTIES TIMEOUT 600 FIXTURES_REQUIRED velkaro_postgres
    ENVIRONMENT "VELKARO_TEST_POSTGRES_DIR=${CMAKE_CURRENT_BINARY_DIR}/postgres-cluster")
  set(pg_cluster "${CMAKE_SOURCE_DIR}/tests/server/postgres-cluster")
  add_test(NAME ServerPostgres.StartCluster
    COMMAND ${pg_cluster} start "${CMAKE_CURRENT_BINARY_DIR}/postgres-cluster")
  add_test(NAME ServerPostgres.StopCluster
    COMMAND ${pg_cluster} stop "${CMAKE_CURRENT_BINARY_DIR}/postgres-cluster")
  set_tests_properties(ServerPostgres.StartCluster PROPERTIES FIXTURES_SETUP velkaro_postgres
    TIMEOUT 120)
  set_tests_properties(ServerPostgres.StopCluster PROPERTIES FIXTURES_CLEANUP velkaro_postgres
    TIMEOUT 120)
endif()

if(VELKARO_FUZZ)
  add_executable(fuzz_server EXCLUDE_FROM_ALL fuzz/ServerFuzz.cpp)
  target_link_libraries(fuzz_server PRIVATE velkaro_server_core)
  target_link_options(fuzz_server PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers fuzz_server)
endif()
