# Compares two xmeshinfo reports of the same files, ours and the SDK's D3DX
# (Wine's), with a list of known exceptions and a third reading by assimp.
#   awk -f xfile_compare.awk EXCEPTIONS ASSIMP OURS THEIRS
# EXCEPTIONS: "file<TAB>kind<TAB>third reading<TAB>reason" lines, # comments.
#   kind refused: D3DX refuses the file for its own limits; ours must load it.
#   kind differs: D3DX reads it otherwise; ours is believed right.
#   third reading assimp: our bounds must match assimp's (z mirrored);
#   none: assimp gives no usable reading (the reason says why); only for refused.
# ASSIMP: "file<TAB>minx miny minz maxx maxy maxz" from `assimp info`, or
#   "file<TAB>FAIL".
# For a file both read: faces, subsets, material count, FVF and texture names
# exactly; material values and bounds within 1e-3 (relative beyond 1).
# Vertex counts may differ. Prints one line per file and a summary; exits 1
# on any disagreement.
BEGIN { FS = "\t"; failures = 0 }

function close_enough(a, b,    d, m) {
    d = a - b; if (d < 0) d = -d
    m = 1; if (a > m) m = a; if (-a > m) m = -a; if (b > m) m = b; if (-b > m) m = -b
    return d <= 1e-3 * m
}
function numbers_agree(x, y,    xs, ys, n, i) {
    n = split(x, xs, /[ ,]+/)
    if (n != split(y, ys, /[ ,]+/)) return 0
    for (i = 1; i <= n; ++i) if (!close_enough(xs[i] + 0, ys[i] + 0)) return 0
    return 1
}
function problem(file, text) { print "DIFFER " file ": " text; ++failures; bad[file] = 1 }

FILENAME == ARGV[1] {
    if ($0 ~ /^#/ || $0 ~ /^[ \t]*$/) next
    if (NF < 4 || ($2 != "refused" && $2 != "differs") || ($3 != "assimp" && $3 != "none") ||
        ($2 == "differs" && $3 != "assimp") || $4 == "") {
        print "bad exception line: " $0; ++failures; next
    }
    kind[$1] = $2; third[$1] = $3; reason[$1] = $4
    next
}
FILENAME == ARGV[2] { assimp[$1] = $2; next }
{
    sub(/\r$/, "")
    side = FILENAME == ARGV[3] ? "ours" : "theirs"
    if ($0 !~ /^  /) {
        file = $1
        status[side, file] = $2
        head[side, file] = $3
        sub(/vertices=[0-9]+ /, "", head[side, file])
        if (side == "ours") order[++files] = file
        next
    }
    line = substr($0, 3)
    if (line ~ /^subset /) {
        subsets[side, file] = subsets[side, file] " " line
    } else if (line ~ /^material /) {
        at = index(line, " texture=")
        texture[side, file] = texture[side, file] "|" substr(line, at + 9)
        values = substr(line, 1, at - 1)
        sub(/^material [0-9]+ /, "", values)
        gsub(/[a-z]+=/, "", values)
        materials[side, file] = materials[side, file] " " values
    } else if (line ~ /^bounds /) {
        values = line
        gsub(/(bounds )?(min|max)=/, "", values)
        bounds[side, file] = values
    }
}

function compare_both(f) {
    if (head["ours", f] != head["theirs", f])
        problem(f, "ours " head["ours", f] ", D3DX " head["theirs", f])
    else if (subsets["ours", f] != subsets["theirs", f])
        problem(f, "subsets: ours" subsets["ours", f] "; D3DX" subsets["theirs", f])
    else if (texture["ours", f] != texture["theirs", f])
        problem(f, "texture names: ours " texture["ours", f] "; D3DX " texture["theirs", f])
    else if (!numbers_agree(materials["ours", f], materials["theirs", f]))
        problem(f, "material values: ours" materials["ours", f] "; D3DX" materials["theirs", f])
    else if (!numbers_agree(bounds["ours", f], bounds["theirs", f]))
        problem(f, "bounds: ours " bounds["ours", f] "; D3DX " bounds["theirs", f])
}

# Our bounds against assimp's, whose z axis is mirrored: its min z is our -max z.
function compare_assimp(f,    a, o) {
    if (!(f in assimp) || assimp[f] == "FAIL") { problem(f, "assimp gives no bounds to settle it"); return }
    split(assimp[f], a, " ")
    o = a[1] " " a[2] " " (-a[6]) " " a[4] " " a[5] " " (-a[3])
    if (!numbers_agree(bounds["ours", f], o))
        problem(f, "bounds: ours " bounds["ours", f] "; assimp (z mirrored) " o)
}

END {
    for (i = 1; i <= files; ++i) {
        f = order[i]
        ours = status["ours", f]; theirs = status["theirs", f]
        if (theirs == "") { problem(f, "missing from the D3DX report"); continue }
        if (f in kind && kind[f] == "refused") {
            if (ours != "OK") { problem(f, "D3DX refuses it for its own limits, but it must load here"); continue }
            if (theirs == "OK") {
                print "NOTE " f ": listed as refused, but D3DX reads it now; compared"
                compare_both(f)
            } else if (third[f] == "assimp") {
                compare_assimp(f)
            }
            if (!(f in bad)) print "REFUSED-BY-D3DX " f ": " reason[f]
            continue
        }
        if (theirs == "OK" && ours != "OK") { problem(f, "D3DX reads it, ours refuses it"); continue }
        if (theirs != "OK" && ours == "OK") {
            problem(f, "D3DX refuses it (" theirs "); list it with its reason"); continue
        }
        if (ours != "OK") { print "BOTH-REFUSE " f; continue }
        if (f in kind) {
            compare_assimp(f)
            if (!(f in bad)) print "SETTLED " f ": " reason[f]
            continue
        }
        compare_both(f)
        if (!(f in bad)) print "AGREE " f
    }
    for (f in kind) {
        found = 0
        for (i = 1; i <= files; ++i) if (order[i] == f) found = 1
        if (!found) print "NOTE " f ": listed but not compared (absent)"
    }
    print "xfile-compare: " files " files, " failures " disagreement(s)"
    exit failures > 0
}
