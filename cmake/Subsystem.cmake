# One static library per top folder of src/. Sources are picked up from the folder
# (and its subfolders), so adding a file needs no edit here.
#
# Precompiled headers: one for the program's libraries and one (the same headers and GoogleTest)
# for the test executables. Each is built once, by a small target of its own, and every library
# or test executable reuses it, so a clean build compiles the Qt headers twice in all, not once
# per target. The owners link what every user links, so compile flags match and the compiler
# accepts the header.
set(TARVELO_PCH_HEADERS
  <QString> <QStringList> <QVariant> <QDate> <QDateTime> <QWidget> <QDialog>
  <QMainWindow> <QLabel> <QLineEdit> <QComboBox> <QPushButton> <QTableWidget>
  <vector> <string> <memory> <functional> <optional> <map>)
set(TARVELO_PCH_LIBS Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport)

add_library(tarvelo_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(tarvelo_pch PUBLIC ${TARVELO_PCH_LIBS})
target_precompile_headers(tarvelo_pch PRIVATE ${TARVELO_PCH_HEADERS})
set_target_properties(tarvelo_pch PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)

# A subfolder named in EXCLUDE is a library of its own (it adds its own CMakeLists.txt).
function(tarvelo_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs INCLUDE REGEX "\\.(cpp|h|qrc)$")
  foreach(dir ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    # A subsystem not written yet: nothing to compile, its users still link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${TARVELO_PCH_LIBS})
  target_precompile_headers(${name} REUSE_FROM tarvelo_pch)
endfunction()

# The test executables' precompiled header, owned by the shared test harness's helper target.
function(tarvelo_test_pch)
  find_package(GTest REQUIRED)
  add_library(tarvelo_test_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
  target_link_libraries(tarvelo_test_pch PUBLIC ${TARVELO_PCH_LIBS} GTest::gtest GTest::gmock)
  target_precompile_headers(tarvelo_test_pch PRIVATE ${TARVELO_PCH_HEADERS} <gtest/gtest.h>)
  set_target_properties(tarvelo_test_pch PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
endfunction()

# One test executable per top folder of tests/.
function(tarvelo_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE testsupport ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM tarvelo_test_pch)
  # A unity batch includes the test files, so fixtures in a file's anonymous namespace look to
  # the compiler like types of a header; that is what they are meant to be here.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
