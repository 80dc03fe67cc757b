# Writes the AppStream metainfo: the template with the releases taken from
# the changelog and, when the project has a web page, its address and the
# screenshots the build made, published there.
#   cmake -DTEMPLATE=... -DCHANGELOG=... -DOUTPUT=... -DAPP_ID=...
#         [-DHOMEPAGE=URL] [-DSCREENSHOT_URL=URL] -P metainfo.cmake
# SCREENSHOT_URL is the address of the directory holding title.png and
# question.png; it defaults to HOMEPAGE/screenshots.
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
file(STRINGS "${CHANGELOG}" lines ENCODING UTF-8)
set(KVZ_METAINFO_RELEASES "")
set(version "")
foreach(line IN LISTS lines)
  if(line MATCHES "^kvizotek \\(([^)]+)\\) ")
    set(version "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ -- .*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    if(version STREQUAL "")
      message(FATAL_ERROR "${CHANGELOG}: a trailer line without its entry: ${line}")
    endif()
    list(FIND months "${CMAKE_MATCH_2}" month)
    math(EXPR month "${month} + 1")
    string(LENGTH "${CMAKE_MATCH_1}" dayDigits)
    set(day "${CMAKE_MATCH_1}")
    if(dayDigits EQUAL 1)
      set(day "0${day}")
    endif()
    if(month LESS 10)
      set(month "0${month}")
    endif()
    string(APPEND KVZ_METAINFO_RELEASES
           "    <release version=\"${version}\" date=\"${CMAKE_MATCH_3}-${month}-${day}\"/>\n")
    set(version "")
  endif()
endforeach()
if(KVZ_METAINFO_RELEASES STREQUAL "")
  message(FATAL_ERROR "${CHANGELOG} holds no release")
endif()

set(KVZ_METAINFO_URLS "")
if(NOT SCREENSHOT_URL AND HOMEPAGE)
  set(SCREENSHOT_URL "${HOMEPAGE}/screenshots")
endif()
if(HOMEPAGE)
  string(APPEND KVZ_METAINFO_URLS "  <url type=\"homepage\">${HOMEPAGE}</url>\n")
endif()
if(SCREENSHOT_URL)
  string(APPEND KVZ_METAINFO_URLS
         "  <screenshots>\n"
         "    <screenshot type=\"default\">\n"
         "      <caption>The title screen and the main menu</caption>\n"
         "      <image type=\"source\" width=\"640\" height=\"480\">${SCREENSHOT_URL}/title.png</image>\n"
         "    </screenshot>\n"
         "    <screenshot>\n"
         "      <caption>A question with its answers and the time meter</caption>\n"
         "      <image type=\"source\" width=\"640\" height=\"480\">${SCREENSHOT_URL}/question.png</image>\n"
         "    </screenshot>\n"
         "  </screenshots>\n")
endif()
set(KVZ_APP_ID "${APP_ID}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
