# The modes of every directory the program installs or packages: a plain world-readable one,
# whatever the umask.
set(citac_directory_mode
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
