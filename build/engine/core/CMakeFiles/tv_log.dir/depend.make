# Empty dependencies file for tv_log.
# This may be replaced when dependencies are built.
