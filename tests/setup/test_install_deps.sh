#!/usr/bin/env bash
# scripts/install-deps.sh installs only what is missing: with every package present it runs
# neither apt-get nor sudo and prints nothing; with one missing it installs that one alone,
# through sudo only when not root. apt-get, sudo, id and (for the missing case) dpkg-query are
# stubs in front of PATH that record their calls.
set -euo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DEBIAN_FRONTEND
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

make_stub() { # name, body
    printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/$3/$1"
    chmod +x "$work/$3/$1"
}

# Every package present: apt-get and sudo fail loudly if the script reaches them.
mkdir -p "$work/present"
make_stub apt-get 'echo "apt-get $*" >>"$CALLS"; echo "STUB apt-get CALLED: $*" >&2; exit 97' present
make_stub sudo 'echo "sudo $*" >>"$CALLS"; echo "STUB sudo CALLED: $*" >&2; exit 97' present
status=0
output=$(CALLS="$work/present.calls" PATH="$work/present:$PATH" bash "$script" 2>&1) || status=$?
[[ $status -eq 0 ]] || fail "with everything present the script exited $status"
[[ -z "$output" ]] || fail "with everything present the script printed: $output"
[[ ! -e "$work/present.calls" ]] || fail "with everything present it ran: $(cat "$work/present.calls")"

# One package missing (avrdude only left its configuration behind), as root and as a user.
for uid in 0 1000; do
    bin="missing$uid"
    calls="$work/$bin.calls"
    mkdir -p "$work/$bin"
    make_stub dpkg-query 'for arg; do package=$arg; done
if [[ $package == avrdude ]]; then printf "deinstall ok config-files"; else printf "install ok installed"; fi' "$bin"
    make_stub id "[[ \$1 == -u ]] && echo $uid" "$bin"
    make_stub apt-get 'echo "apt-get[${DEBIAN_FRONTEND:-}] $*" >>"$CALLS"' "$bin"
    make_stub sudo 'echo "sudo $*" >>"$CALLS"; exec "$@"' "$bin"
    status=0
    output=$(CALLS="$calls" PATH="$work/$bin:$PATH" bash "$script" 2>&1) || status=$?
    [[ $status -eq 0 ]] || fail "uid $uid: exited $status"
    [[ "$output" == "Installing: avrdude" ]] || fail "uid $uid: printed: $output"
    install="apt-get[noninteractive] install -y -q --no-install-recommends avrdude"
    if [[ $uid -eq 0 ]]; then
        expected=$(printf '%s\n' "apt-get[] update -q" "$install")
    else
        expected=$(printf '%s\n' "sudo apt-get update -q" "apt-get[] update -q" \
            "sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends avrdude" \
            "$install")
    fi
    actual=$(cat "$calls" 2>/dev/null || true)
    [[ "$actual" == "$expected" ]] || fail "uid $uid: calls were
$actual
expected
$expected"
done

((failures == 0)) || exit 1
echo "install-deps: all checks passed"
