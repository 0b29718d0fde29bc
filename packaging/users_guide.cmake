# The paragraphs of packaging/users_guide.txt, for configure_file: for each
# "== NAME" paragraph QVX_GUIDE_NAME (as written), QVX_GUIDE_NAME_INDENTED
# (every line after four spaces, for a list of messages) and
# QVX_GUIDE_NAME_ROFF (for a man page). One text, so that the zip's and the
# tarballs' readmes and the man page never tell a user two things.
# With QVX_GUIDE_CRLF set, the plain paragraphs' lines end in CRLF:
# configure_file's NEWLINE_STYLE converts the template's own line ends, not
# those of what it pastes in.
# QVX_GUIDE_TEXT names another text (the test's).
if(NOT DEFINED QVX_GUIDE_TEXT)
  set(QVX_GUIDE_TEXT ${PROJECT_SOURCE_DIR}/packaging/users_guide.txt)
endif()
if(NOT CMAKE_SCRIPT_MODE_FILE)
  # Configured again when the text changes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QVX_GUIDE_TEXT})
endif()
file(READ ${QVX_GUIDE_TEXT} qvx_guide_rest)
# What comes before the first paragraph is the file's own note.
string(FIND "${qvx_guide_rest}" "\n== " qvx_guide_at)
string(SUBSTRING "${qvx_guide_rest}" ${qvx_guide_at} -1 qvx_guide_rest)
while(NOT qvx_guide_rest STREQUAL "")
  string(SUBSTRING "${qvx_guide_rest}" 4 -1 qvx_guide_rest)
  string(FIND "${qvx_guide_rest}" "\n" qvx_guide_at)
  string(SUBSTRING "${qvx_guide_rest}" 0 ${qvx_guide_at} qvx_guide_name)
  math(EXPR qvx_guide_at "${qvx_guide_at} + 1")
  string(SUBSTRING "${qvx_guide_rest}" ${qvx_guide_at} -1 qvx_guide_rest)
  string(FIND "${qvx_guide_rest}" "\n== " qvx_guide_at)
  if(qvx_guide_at EQUAL -1)
    set(qvx_guide_text "${qvx_guide_rest}")
    set(qvx_guide_rest "")
  else()
    string(SUBSTRING "${qvx_guide_rest}" 0 ${qvx_guide_at} qvx_guide_text)
    string(SUBSTRING "${qvx_guide_rest}" ${qvx_guide_at} -1 qvx_guide_rest)
  endif()
  string(STRIP "${qvx_guide_text}" qvx_guide_text)
  string(REPLACE "\n" "\n    " qvx_guide_indented "    ${qvx_guide_text}")
  if(QVX_GUIDE_CRLF)
    string(REPLACE "\n" "\r\n" QVX_GUIDE_${qvx_guide_name} "${qvx_guide_text}")
    string(REPLACE "\n" "\r\n" QVX_GUIDE_${qvx_guide_name}_INDENTED "${qvx_guide_indented}")
  else()
    set(QVX_GUIDE_${qvx_guide_name} "${qvx_guide_text}")
    set(QVX_GUIDE_${qvx_guide_name}_INDENTED "${qvx_guide_indented}")
  endif()
  # roff: a backslash is \e, a hyphen in text is \-, and a line must not
  # start with a control character.
  string(REPLACE "\\" "\\e" qvx_guide_roff "${qvx_guide_text}")
  string(REPLACE "-" "\\-" qvx_guide_roff "${qvx_guide_roff}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" qvx_guide_roff "${qvx_guide_roff}")
  set(QVX_GUIDE_${qvx_guide_name}_ROFF "${qvx_guide_roff}")
endwhile()
