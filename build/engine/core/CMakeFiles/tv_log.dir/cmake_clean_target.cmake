file(REMOVE_RECURSE
  "libtv_log.a"
)
