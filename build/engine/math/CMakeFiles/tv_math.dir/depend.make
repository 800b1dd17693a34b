# Empty dependencies file for tv_math.
# This may be replaced when dependencies are built.
