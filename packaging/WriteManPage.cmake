# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the manual page the program makes from its table of options:
# cmake -DPROGRAM=path/to/tracora -P WriteManPage.cmake
# leaves tracora.1 beside the program and tracora.1.gz, compressed as Debian
# compresses manual pages, for installing.
get_filename_component(folder ${PROGRAM} DIRECTORY)
execute_process(COMMAND ${PROGRAM} --man-page OUTPUT_FILE ${folder}/tracora.1 COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9nc ${folder}/tracora.1 OUTPUT_FILE ${folder}/tracora.1.gz COMMAND_ERROR_IS_FATAL ANY)
