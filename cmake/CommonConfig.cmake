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
