# A Radicale CardDAV server of the session's own, on 127.0.0.1 and a free port, without
# authentication, its collections in a fresh folder. Source this file, then:
#   radicale_start            start the server, wait until it answers and make the user's
#                             collection $RADICALE_URL/user/; sets $RADICALE_URL
#   radicale_stop             end the server and remove its folder (call it at exit)
#   radicale_address_book NAME  make the address book collection $RADICALE_URL/user/NAME/
#   radicale_cards NAME       print every card of the collection NAME, one after another
#   radicale_put NAME FILE HREF  store the card FILE as HREF in NAME, as a new card
#   radicale_delete NAME HREF  delete the card HREF of NAME

RADICALE_PID=""
RADICALE_HOME=""
RADICALE_URL=""

radicale_fail() {
  echo "FAIL: $1" >&2
  [ -n "$RADICALE_HOME" ] && [ -f "$RADICALE_HOME/log" ] && sed 's/^/    /' "$RADICALE_HOME/log" >&2
  exit 1
}

# The port is free when the kernel hands it out; should another program take it before the
# server binds it, the server ends at once and another port is tried.
radicale_start() {
  RADICALE_HOME="$(mktemp -d)"
  for attempt in 1 2 3 4 5; do
    port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
    RADICALE_URL="http://127.0.0.1:$port"
    # --config with no file: none of the system's or the user's settings apply.
    radicale --config --server-hosts "127.0.0.1:$port" --auth-type none \
      --storage-filesystem-folder "$RADICALE_HOME/collections" > "$RADICALE_HOME/log" 2>&1 &
    RADICALE_PID=$!
    tries=0
    while kill -0 "$RADICALE_PID" 2>/dev/null && [ "$tries" -lt 100 ]; do
      if curl -s -o /dev/null "$RADICALE_URL/"; then
        radicale_request 201 MKCOL "$RADICALE_URL/user/"
        return 0
      fi
      tries=$((tries + 1))
      sleep 0.1
    done
    kill "$RADICALE_PID" 2>/dev/null || true
    wait "$RADICALE_PID" 2>/dev/null || true
    RADICALE_PID=""
  done
  radicale_fail "Radicale did not answer (tried $attempt ports)"
}

radicale_stop() {
  if [ -n "$RADICALE_PID" ]; then
    kill "$RADICALE_PID" 2>/dev/null || true
    wait "$RADICALE_PID" 2>/dev/null || true
  fi
  RADICALE_PID=""
  [ -n "$RADICALE_HOME" ] && rm -rf "$RADICALE_HOME"
  RADICALE_HOME=""
}

# HTTP_CODE METHOD URL [CURL ARGUMENTS]: the request, which must answer HTTP_CODE.
radicale_request() {
  expected="$1"
  method="$2"
  url="$3"
  shift 3
  code="$(curl -sS -o "$RADICALE_HOME/answer" -w '%{http_code}' -X "$method" "$@" "$url")" ||
    radicale_fail "$method $url: curl failed"
  [ "$code" = "$expected" ] ||
    radicale_fail "$method $url answered $code, not $expected: $(cat "$RADICALE_HOME/answer")"
}

radicale_address_book() {
  radicale_request 201 MKCOL "$RADICALE_URL/user/$1/" -H 'Content-Type: application/xml' \
    --data-binary '<?xml version="1.0" encoding="utf-8"?>
<mkcol xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">
  <set><prop><resourcetype><collection/><C:addressbook/></resourcetype></prop></set>
</mkcol>'
}

radicale_cards() {
  radicale_request 207 PROPFIND "$RADICALE_URL/user/$1/" -H 'Depth: 1' \
    -H 'Content-Type: application/xml' \
    --data-binary '<?xml version="1.0" encoding="utf-8"?><propfind xmlns="DAV:"><prop><getetag/></prop></propfind>'
  grep -o "/user/$1/[^<]*\.vcf" "$RADICALE_HOME/answer" > "$RADICALE_HOME/hrefs" || true
  while read -r href; do
    radicale_request 200 GET "$RADICALE_URL$href"
    cat "$RADICALE_HOME/answer"
  done < "$RADICALE_HOME/hrefs"
}

radicale_put() {
  radicale_request 201 PUT "$RADICALE_URL/user/$1/$3" -H 'Content-Type: text/vcard' \
    -H 'If-None-Match: *' --data-binary "@$2"
}

radicale_delete() {
  radicale_request 200 DELETE "$RADICALE_URL/user/$1/$2"
}
