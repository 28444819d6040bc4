# One static library per subsystem folder. Sources are collected from the folder so that a
# subsystem grows by adding files; a folder with no source yet gets an interface target that
# only passes its dependencies on.
# Most of a file's compile time goes to reading Qt's headers: the ones most of our files use are read
# once per target. Only headers that never change go here, so that editing our own headers rebuilds
# no more than it did.
set(QOR_PCH_HEADERS <QString> <QStringList> <QVariant> <QDateTime> <QList> <QHash> <vector> <memory>
    <string> <functional> <map> <optional>
    <QApplication> <QWidget> <QLabel> <QPushButton> <QToolButton> <QLineEdit> <QComboBox> <QCheckBox>
    <QTabWidget> <QBoxLayout> <QMenu> <QAction> <QDialog> <QKeyEvent> <QMouseEvent> <QPainter>
    <QHeaderView> <QTableView> <QAbstractItemModel> <QStyle> <QStatusBar> <QTimer> <QDir> <QFile>
    <QFileInfo> <QRegularExpression> <QSet> <QDate> <QByteArray> <QPointer> <QImage>)

# Each folder's sources are compiled a few at a time as one unit: every compiler run loads the
# large precompiled Qt headers and parses the project's own headers once, and on the build
# machines that fixed cost is most of the time of a small source file. A source's file-local names
# must therefore differ from those of the other sources of its folder. Targets named in
# QOR_NO_UNITY still compile one source at a time.
set(QOR_NO_UNITY qor_stock test_stock)
function(qor_unity target)
  if(QOR_UNITY_BUILD AND NOT target IN_LIST QOR_NO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

function(qor_add_subsystem target folder)
  set(dir ${PROJECT_SOURCE_DIR}/${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  # schema/ holds SQL scripts; exports/ holds shared libraries with their own CMakeLists.txt.
  list(FILTER sources EXCLUDE REGEX "/schema/|/exports/")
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
    qor_unity(${target})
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
  target_precompile_headers(${name} PRIVATE ${QOR_PCH_HEADERS} <gtest/gtest.h> <QTest> <QTemporaryDir>
    ${PROJECT_SOURCE_DIR}/tests/support/QtPrinting.h)
  qor_unity(${name})
  # A long test program runs as several ctest entries, each taking its share of the tests (Google
  # Test's sharding), so that ctest -j spreads it over the cores. Every fixture works in databases
  # of its own name, so the shards do not meet. Suites that look at the whole server (its staging
  # databases, users or variables) are named in QOR_TEST_ALONE_<program> and run in one entry of
  # their own, one after another, so that no other shard of the program changes what they look at;
  # these entries of all programs share one lock, so that they never run beside each other either.
  if(DEFINED QOR_TEST_SHARDS_${name})
    set(shards ${QOR_TEST_SHARDS_${name}})
  else()
    set(shards 1)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen")
  if(shards GREATER 1)
    set(filter "")
    if(DEFINED QOR_TEST_ALONE_${name})
      string(REPLACE ";" ":" alone "${QOR_TEST_ALONE_${name}}")
      set(filter "GTEST_FILTER=-${alone}")
      add_test(NAME ${name}_server COMMAND ${name})
      set_tests_properties(${name}_server PROPERTIES TIMEOUT 900 RESOURCE_LOCK qor_server_state
        ENVIRONMENT "${env};GTEST_FILTER=${alone}")
    endif()
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      add_test(NAME ${name}_${index} COMMAND ${name})
      set_tests_properties(${name}_${index} PROPERTIES TIMEOUT 900 ENVIRONMENT
        "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};${filter}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
  endif()
endfunction()
