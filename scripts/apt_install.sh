# Sourced by the install scripts: apt-installs the packages named, if any.
install_missing() {
  [ $# -gt 0 ] || return 0
  # Each named once, though two lists may both need it.
  set -- $(printf '%s\n' "$@" | awk '!seen[$0]++')
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: $* (install them with apt-get as root)" >&2
    exit 1
  fi
  echo "Installing $*..."
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@" >/dev/null
}
