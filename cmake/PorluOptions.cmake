# Warnings and sanitizers for every target of the tree; the program's own code also gets Qt's strict
# string and keyword defines (tests keep the plain literals that data tables read best with).
add_library(porlu_warnings INTERFACE)
target_compile_options(porlu_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual>
  $<$<AND:$<CXX_COMPILER_ID:GNU,Clang>,$<COMPILE_LANGUAGE:CXX>>:-Wold-style-cast>
  # Designated initializers leave members at their defaults on purpose.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-missing-field-initializers>)
if(PORLU_ASAN)
  target_compile_options(porlu_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(porlu_warnings INTERFACE -fsanitize=address,undefined)
endif()

add_library(porlu_options INTERFACE)
target_link_libraries(porlu_options INTERFACE porlu_warnings)
target_compile_definitions(porlu_options INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_FOREACH QT_NO_KEYWORDS)
