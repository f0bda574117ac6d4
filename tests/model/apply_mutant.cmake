# Writes OUT: the source MUTANT_SOURCE of MUTANT with its one text replaced.
# Fails when the text is not there exactly once, so that a mutant the code
# has moved away from is noticed instead of built unchanged.
include(${MUTANT})
file(READ ${SOURCE_DIR}/${MUTANT_SOURCE} text)
string(FIND "${text}" "${MUTANT_FROM}" first)
string(FIND "${text}" "${MUTANT_FROM}" last REVERSE)
if(first EQUAL -1 OR NOT first EQUAL last)
  message(FATAL_ERROR "${MUTANT}: the text to replace is not in ${MUTANT_SOURCE} exactly once")
endif()
string(REPLACE "${MUTANT_FROM}" "${MUTANT_TO}" text "${text}")
file(WRITE ${OUT} "${text}")
