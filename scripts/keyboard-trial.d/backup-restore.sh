# Keyboard trial scenario: Utilities > Back Up Data and Restore Data by keyboard. Sourced by
# scripts/keyboard-trial, whose helpers it uses.
ALL_SCENARIOS+=" backup-restore"

# data_sums: the checksums of the program folder's data files, one line each.
data_sums() {
    (cd "$HOME_DIR" && md5sum -- *.[mMsS][dD][bB])
}

# backup-restore: a backup into a folder of the clerk's, marked complete; a copy of it made to
# look like a backup killed before its year file (its list unfinished, the year file gone) is
# refused and changes nothing; the whole one restored brings back what it held, and the company
# is chosen again.
scenario_backup_restore() {
    local whole="$OUT/backup-whole" killed="$OUT/backup-killed" year
    year=$(year_file)
    rm -rf "$whole" "$killed"
    mkdir -p "$whole"
    key alt+u b
    wait_in "BackUp Data"
    typed "$whole"
    key alt+b
    wait_for "Informative message"      # "Completed back up of data into <folder>"
    shot backed-up
    acknowledge "Informative message"
    check "the backup's mark" "$(head -1 "$whole/Backup.manifest")" "complete"
    check "the backup's year file" "$(grep -c "^$year	" "$whole/Backup.manifest")" 1
    [ -f "$whole/$year" ] || fail "the backup holds no $year"
    key Escape
    idle

    cp -a "$whole" "$killed"
    sed -i '1s/.*/unfinished/' "$killed/Backup.manifest"
    rm -f "$killed/$year"
    local before
    before=$(data_sums)
    ls -d "$HOME_DIR"/NewAutoBack-* >/dev/null 2>&1 && fail "a safety copy before any restore"
    # Utilities > Restore Data: the second item of the menu.
    key alt+u Down Return
    wait_in "Restore Data"
    typed "$killed"
    key alt+r
    wait_for "Validation Message"       # "The back up in <folder> is not complete: ..."
    shot refused
    acknowledge "Validation Message"
    check "the program folder after a refused restore" "$(data_sums)" "$before"
    ls -d "$HOME_DIR"/NewAutoBack-* >/dev/null 2>&1 && fail "a refused restore made a safety copy"

    # The whole backup, after the company's name was changed behind it.
    sql QNSYSDB.MDB "update NewMst set NewName = 'Changed After Backup'"
    idle
    key ctrl+a
    typed "$whole"
    key alt+r
    wait_for "Informative message"      # "Completed restoring of data from <folder> ..."
    shot restored
    acknowledge "Informative message"
    check "the company's name restored" "$(sql QNSYSDB.MDB "select trim(NewName) from NewMst")" "Alpha Medicals"
    ls -d "$HOME_DIR"/NewAutoBack-* >/dev/null 2>&1 || fail "no safety copy of the files before the restore"
    ls "$HOME_DIR" | grep -q '\.restore' && fail "a restore's temporary file stayed: $(ls "$HOME_DIR" | grep '\.restore')"
    log_in
}
