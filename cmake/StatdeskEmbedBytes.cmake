# A file's bytes as the items of a C++ char array ('\x3c','\x21',...), so that a program can carry
# the file exactly: no text in it is read as CMake's (an "@NAME@" stays) and any byte is kept.
function(statdesk_embed_bytes file out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${hex}")
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()
