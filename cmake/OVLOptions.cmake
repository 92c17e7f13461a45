# One interface target carries the language level, warnings and Qt safety defines; every target links it.
add_library(ovl_options INTERFACE)
target_compile_features(ovl_options INTERFACE cxx_std_20)
target_compile_options(ovl_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter
  -Wold-style-cast -Woverloaded-virtual -Wnon-virtual-dtor -Wshadow)
target_compile_definitions(ovl_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER)
if(OVL_WERROR)
  # GCC 12 reports false maybe-uninitialized warnings inside QStringBuilder at -O2.
  target_compile_options(ovl_options INTERFACE -Werror -Wno-error=maybe-uninitialized)
  target_compile_definitions(ovl_options INTERFACE _GLIBCXX_ASSERTIONS)
endif()
if(OVL_ASAN)
  target_compile_options(ovl_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(ovl_options INTERFACE -fsanitize=address,undefined)
endif()
# Debug sections compressed: they are most of every object and test program, and the disk is shared.
target_compile_options(ovl_options INTERFACE -gz)
target_link_options(ovl_options INTERFACE -gz)
# Stack traces of the exception log need the function names.
target_link_options(ovl_options INTERFACE -rdynamic)

# ovl_add_library(name SOURCES ... LIBS ...): a static library of the project. Under the sanitizers it is
# shared instead: the instrumented code and its metadata are then on disk once, not in every test program.
function(ovl_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(OVL_ASAN)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_link_libraries(${name} PUBLIC ovl_options ${A_LIBS})
endfunction()
