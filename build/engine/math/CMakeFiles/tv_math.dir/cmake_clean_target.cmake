file(REMOVE_RECURSE
  "libtv_math.a"
)
