# Our own sources get the warnings; third-party headers come in as system
# headers. Every target of ours adds them to its PRIVATE compile options.
set(VALDRUNE_WARNINGS -Wall -Wextra -Wno-unused-parameter)
