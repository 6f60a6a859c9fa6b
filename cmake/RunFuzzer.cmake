# A bounded fuzzer run (cmake -P): FUZZER runs RUNS inputs of at most MAX_LEN bytes mutated from
# its seed corpus SEEDS and, when given, the inputs of REGRESSIONS that once failed a run, both of
# which it only reads; the inputs it adds go to CORPUS, a folder of the build tree emptied first.
# An input that runs longer than 30 seconds fails the run as a hang, an allocation of more than
# MALLOC_LIMIT_MB megabytes as a reader that trusts a count.
file(REMOVE_RECURSE ${CORPUS})
file(MAKE_DIRECTORY ${CORPUS})
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -max_len=${MAX_LEN} -seed=1 -timeout=30
                -malloc_limit_mb=${MALLOC_LIMIT_MB} -rss_limit_mb=2048 ${CORPUS} ${SEEDS} ${REGRESSIONS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed: ${result}")
endif()
