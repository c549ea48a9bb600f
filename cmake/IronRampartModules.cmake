# One static library per source folder, plus one unit-test executable per
# folder under tests/unit/ that mirrors it. Sources are collected by glob so a
# new file needs no CMake edit; CONFIGURE_DEPENDS re-globs on every build.
#
#   ir_module(NAME <name> DIR <folder under src/> [DEPS <targets...>])
#
# creates target ir_<name> and, when tests/unit/<folder> holds *.cpp files,
# the test target ir_test_<name> registered with CTest.
function(ir_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${M_DIR}/*.cpp ${PROJECT_SOURCE_DIR}/src/${M_DIR}/*.c)
  set(target ir_${M_NAME})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${IR_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${IR_UNITY_BATCH})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    target_compile_definitions(${target} PUBLIC
      IR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      IR_VERSION="${PROJECT_VERSION}")
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()

  if(IR_BUILD_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/${M_DIR}/*.cpp)
    if(tests)
      add_executable(ir_test_${M_NAME} ${tests})
      set_target_properties(ir_test_${M_NAME} PROPERTIES UNITY_BUILD ${IR_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${IR_UNITY_BATCH})
      target_link_libraries(ir_test_${M_NAME} PRIVATE ${target} GTest::gtest GTest::gmock GTest::gtest_main)
      target_include_directories(ir_test_${M_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      target_compile_definitions(ir_test_${M_NAME} PRIVATE
        IR_SOURCE_DIR="${PROJECT_SOURCE_DIR}" IR_BINARY_DIR="${PROJECT_BINARY_DIR}")
      gtest_discover_tests(ir_test_${M_NAME} DISCOVERY_MODE PRE_TEST
        PROPERTIES ENVIRONMENT "IR_TEST_TMP=${PROJECT_BINARY_DIR}/test-tmp")
    endif()
  endif()
endfunction()
