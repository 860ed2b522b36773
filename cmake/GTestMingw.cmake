# GoogleTest from Debian's sources, built with the cross compiler.
set(TW_GTEST_SRC /usr/src/googletest/googletest)
add_library(gtest STATIC ${TW_GTEST_SRC}/src/gtest-all.cc)
target_include_directories(gtest SYSTEM PUBLIC ${TW_GTEST_SRC}/include PRIVATE ${TW_GTEST_SRC})
target_compile_options(gtest PRIVATE -w)
add_library(gtest_main STATIC ${TW_GTEST_SRC}/src/gtest_main.cc)
target_link_libraries(gtest_main PUBLIC gtest)
add_library(GTest::gtest ALIAS gtest)
add_library(GTest::gtest_main ALIAS gtest_main)
