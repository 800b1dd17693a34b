# The rules' hot paths: one damage roll and one full equipment sum, with their store reads
# (counted by wrapping the encrypted store's getters at link time).
tv_add_bench(bench_rules_state SOURCES ${CMAKE_CURRENT_LIST_DIR}/rules_state.cpp DEPS tv_game)
target_link_options(bench_rules_state PRIVATE
  "LINKER:--wrap=_ZN13SecurityPrefs6GetIntESt17basic_string_viewIcSt11char_traitsIcEEi"
  "LINKER:--wrap=_ZN13SecurityPrefs7GetLongESt17basic_string_viewIcSt11char_traitsIcEEx"
  "LINKER:--wrap=_ZN13SecurityPrefs8GetFloatESt17basic_string_viewIcSt11char_traitsIcEEf"
  "LINKER:--wrap=_ZN13SecurityPrefs9GetDoubleESt17basic_string_viewIcSt11char_traitsIcEEd"
  "LINKER:--wrap=_ZN13SecurityPrefs9GetStringB5cxx11ESt17basic_string_viewIcSt11char_traitsIcEES3_")
