# Read by cpack as it runs. Each Debian package's description starts with its own summary line
# (CPACK_COMPONENT_<NAME>_DESCRIPTION); a package-wide summary, which CMake takes from the
# project's description, would stand before both.
unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
