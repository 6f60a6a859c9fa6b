# Plays the whole recorded run INPUT through the play script PLAY on the bundle of BUNDLE as
# `make play` plays it, in the emptied folder FOLDER, the mix going to FOLDER/mix.wav. The joined
# output goes to FOLDER/run.log and the exit status to FOLDER/status, for the checks to read.
file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}")
set(ENV{INPUT} "${INPUT}")
set(ENV{AUDIO_OUTPUT} "${FOLDER}/mix.wav")
foreach(setting FRAMES OUTPUT EVERY)
  unset(ENV{${setting}})
endforeach()
execute_process(COMMAND "${PLAY}" "${BUNDLE}" WORKING_DIRECTORY "${FOLDER}"
  OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status TIMEOUT 1200)
file(WRITE "${FOLDER}/run.log" "${log}")
file(WRITE "${FOLDER}/status" "${status}\n")
