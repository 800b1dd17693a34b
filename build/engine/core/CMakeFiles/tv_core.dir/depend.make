# Empty dependencies file for tv_core.
# This may be replaced when dependencies are built.
