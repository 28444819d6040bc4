# One static library per subsystem folder. Sources are collected from the folder so that a
# subsystem grows by adding files; a folder with no source yet gets an interface target that
# only passes its dependencies on.
set(QOR_PCH_HEADERS <QString> <QStringList> <QVariant> <QDateTime> <QList> <QHash> <vector> <memory>
    <string> <functional>)

function(qor_add_subsystem target folder)
  set(dir ${PROJECT_SOURCE_DIR}/${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER sources EXCLUDE REGEX "/schema/")
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN})
    target_precompile_headers(${target} PRIVATE ${QOR_PCH_HEADERS})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

# One test program per folder under tests/, named after it (tests/db -> test_db).
function(qor_add_test_folder folder)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${folder}")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE qor_test_support ${ARGN})
  target_precompile_headers(${name} PRIVATE ${QOR_PCH_HEADERS} <gtest/gtest.h>
    ${PROJECT_SOURCE_DIR}/tests/support/QtPrinting.h)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900)
endfunction()
