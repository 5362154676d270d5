# One interface target carries the warnings and Qt strictness for every target.
add_library(kc_common INTERFACE)
target_compile_options(kc_common INTERFACE
  -Wall -Wextra -pedantic -Wnon-virtual-dtor -Woverloaded-virtual)
target_compile_definitions(kc_common INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(KC_SANITIZE)
  target_compile_options(kc_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(kc_common INTERFACE -fsanitize=address,undefined)
endif()
if(KC_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KC_FUZZ needs clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  target_compile_options(kc_common INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(kc_common INTERFACE -fsanitize=address,undefined)
endif()
