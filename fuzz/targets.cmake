# The fuzz targets: fuzz/<name>.cpp, with seeds in fuzz/corpus/<name>/ and
# the inputs that once crashed it in fuzz/regressions/<name>/.
set(KVZ_FUZZ_TARGETS bank bank_source font_file font_source picture ranking script xpm)
