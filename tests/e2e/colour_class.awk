# Reads one pixel per line as "R G B" (0 to 255) and prints how many pixels belong to the
# colour class named by the variable `class`. The classes are wide on purpose:
# the terrain is lit per vertex and the meshes by the device's light.
#   hpgreen  the current-hit-points strip          (48, 214, 56), its edges
#   hpred    the hit-point background strip        (132, 20, 22), its edges
#   grass    the terrain texture                   greens and browns of grass
#   orange   the enemy's fur                       (240, 130, 30) and darker
#   yellow   the player's shot                     (255, 235, 40)
#   player   the player's shirt (red) and jeans (blue)
#   black    the cleared background
function member(r, g, b)
{
    if (class == "hpgreen") return g > r + 60 && g > b + 60
    if (class == "hpred") return r > g + 40 && r > b + 40 && g < 40
    if (class == "grass") return g >= r && g > b + 20 && g > 60 && g < 200
    if (class == "orange") return r > 150 && g > 50 && g < 170 && b < 80 && r > g + 50
    if (class == "yellow") return r > 200 && g > 180 && b < 140
    if (class == "player") return (r > 120 && g < 60 && b < 60 && r > 3 * g) || (b > r + 30 && b > g + 10)
    if (class == "black") return r < 12 && g < 12 && b < 12
    print "unknown colour class " class > "/dev/stderr"
    exit 2
}
NF == 3 && member($1 + 0, $2 + 0, $3 + 0) { n++ }
END { print n + 0 }
