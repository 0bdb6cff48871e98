# kiosk_build_settings: the language level, the warnings and Qt's strictness macros that every
# target of the project links, so product, tools, tests, benchmarks and fuzz targets build alike.
add_library(kiosk_build_settings INTERFACE)
target_compile_features(kiosk_build_settings INTERFACE cxx_std_20)

if(MSVC)
  target_compile_options(kiosk_build_settings INTERFACE /W4 $<$<BOOL:${KIOSK_WERROR}>:/WX>)
else()
  target_compile_options(kiosk_build_settings INTERFACE
    -Wall -Wextra
    -Wshadow -Wold-style-cast -Wconversion
    -Wnon-virtual-dtor -Woverloaded-virtual
    # Qt counts in signed qsizetype and int: the sign warning only asks for a cast at every
    # subscript of a standard container. Clang's -Wconversion includes it; GCC's does not.
    $<$<CXX_COMPILER_ID:Clang,AppleClang>:-Wno-sign-conversion>
    $<$<BOOL:${KIOSK_WERROR}>:-Werror>)
endif()

# Text never turns from or into bytes unseen: an encoding is always written out. Tests and
# benchmarks, whose data are thousands of plain ASCII literals, set KIOSK_PLAIN_LITERALS on their
# targets and keep only the literal-to-QString conversion.
target_compile_definitions(kiosk_build_settings INTERFACE
  $<$<NOT:$<BOOL:$<TARGET_PROPERTY:KIOSK_PLAIN_LITERALS>>>:QT_NO_CAST_FROM_ASCII>
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH)

if(KIOSK_SANITIZE)
  # GCC leaves float-cast-overflow out of "undefined": a number from a manifest or a reply
  # converted beyond its type's range must stop the test too.
  target_compile_options(kiosk_build_settings INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(kiosk_build_settings INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
if(KIOSK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KIOSK_FUZZ needs clang: run scripts/fuzz.sh")
  endif()
  # clang 14 cannot place the function sanitizer's prologue data on split coroutines.
  target_compile_options(kiosk_build_settings INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(kiosk_build_settings INTERFACE -fsanitize=address,undefined)
endif()
