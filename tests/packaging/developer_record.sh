# shellcheck shell=bash
# Sourced by the tests that install from the build directory. The record there is the uninstall's
# list of what the developer installed from that build; a test's own installs would replace or
# remove it, and the real install could then no longer be undone. So it is set aside while a test
# runs and put back when it ends.
# set_record_aside BUILD_DIR SCRATCH_DIR; put_record_back (before SCRATCH_DIR is removed).
set_record_aside() {
    citac_record=$1/install_record.txt
    citac_saved_record=$2/developer_record
    if [[ -e $citac_record ]]; then mv "$citac_record" "$citac_saved_record"; fi
}

put_record_back() {
    rm -f "$citac_record"
    if [[ -e $citac_saved_record ]]; then mv "$citac_saved_record" "$citac_record"; fi
}
