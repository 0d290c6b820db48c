# worker.cmake: writes the page's worker, DIR/sw.js from IN, with the FILES
# it keeps (a list, relative to DIR) and a cache name from their digest.
#   cmake -DDIR=... -DIN=.../sw.js -DFILES=a,b -P worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(sums "")
set(names "")
foreach(f ${FILES})
  file(MD5 ${DIR}/${f} sum)
  string(APPEND sums ${sum})
  string(APPEND names "'${f}', ")
endforeach()
string(MD5 digest "${sums}")
string(SUBSTRING ${digest} 0 16 digest)
string(REGEX REPLACE ", $" "" names "${names}")
file(READ ${IN} text)
string(REPLACE "@WEB_DIGEST@" "${digest}" text "${text}")
string(REPLACE "@WEB_FILES@" "${names}" text "${text}")
file(WRITE ${DIR}/sw.js "${text}")
