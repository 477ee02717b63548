"""Drives the running program through the accessibility bus, as a screen reader would:
finds its controls by the names a person reads, checks a screenshot, quits by the menu."""
import os
import re
import subprocess
import sys
import time

import pyatspi

app_pid = int(sys.argv[1])
out = sys.argv[2]


def fail(message):
    print("FAIL: " + message)
    try:
        subprocess.run(["import", "-window", "root", os.path.join(out, "failure.png")], timeout=30)
        dump(program(), 0)
    except Exception as error:
        print("no dump:", error)
    sys.exit(1)


def dump(node, depth):
    """The tree of accessible objects, for the log of a failure."""
    if node is None or depth > 12:
        return
    print("  " * depth + "%s %r" % (node.getRoleName(), node.name))
    for i in range(node.childCount):
        dump(node.getChildAtIndex(i), depth + 1)


def wait_for(probe, what, timeout=30.0):
    """Polls `probe` until it returns something, at most `timeout` seconds."""
    end = time.time() + timeout
    while time.time() < end:
        try:
            found = probe()
        except Exception:  # the tree changes while it is walked
            found = None
        if found:
            return found
        time.sleep(0.25)
    fail("timed out waiting for " + what)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name.lower() == "zizarir":
            return a
    return None


def find(root, name, roles=None, showing=False, exclude=()):
    """The first descendant with that name (and one of those roles, none of the excluded
    ones), breadth first."""
    queue = [root]
    seen = 0
    while queue and seen < 5000:
        node = queue.pop(0)
        seen += 1
        if node is None:
            continue
        try:
            role = node.getRoleName()
            if node.name == name and (roles is None or role in roles) and role not in exclude:
                if not showing or node.getState().contains(pyatspi.STATE_SHOWING):
                    return node
            for i in range(node.childCount):
                queue.append(node.getChildAtIndex(i))
        except Exception:
            continue
    return None


def press(node, preferred=("press", "Press", "click")):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for wanted in preferred:
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    action.doAction(0)


def read_ppm(path_ppm):
    """Width, height and the RGB bytes of a binary PPM picture."""
    with open(path_ppm, "rb") as f:
        data = f.read()
    # P6 header: magic, width, height, maxval, each followed by white space.
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if int(fields[3]) != 255:
        fail("the screenshot has %s levels per colour, not 255" % fields[3].decode())
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def screenshot_is_blank(picture):
    width, height, pixels = picture
    colours = set()
    for i in range(0, len(pixels) - 2, 3 * 97):
        colours.add(pixels[i:i + 3])
    return len(colours) < 20, len(colours)


def count_colour(picture, box, rgb):
    """Pixels of exactly that colour inside the box (x, y, width, height)."""
    width, height, pixels = picture
    x0, y0, w, h = box
    wanted = bytes(rgb)
    count = 0
    for y in range(max(y0, 0), min(y0 + h, height)):
        row = y * width * 3
        for x in range(max(x0, 0), min(x0 + w, width)):
            if pixels[row + 3 * x:row + 3 * x + 3] == wanted:
                count += 1
    return count


app = wait_for(program, "the program on the accessibility bus")
print("found", app.name)

# The sample model opened from the command line has its window.
wait_for(lambda: find(app, "exemple.duz"), "the window of the model")

# The ribbon's buttons, by what a person reads on them.
for name in ("Entité", "Association", "Sélection", "Texte", "Organiser", "Vue"):
    wait_for(lambda: find(app, name), "the ribbon button " + name, timeout=10)
for name in ("MLD", "LDD", "Propriétés"):
    wait_for(lambda: find(app, name), "the pane " + name, timeout=10)
wait_for(lambda: find(app, "Prêt", roles=("label",)), "Prêt in the status bar", timeout=10)

# The panes hold the model's logical model and SQL script, read as a screen reader reads them.
def pane_text(name):
    node = find(app, name, roles=("text",))
    return node.queryText().getText(0, -1) if node else ""


wait_for(lambda: "Commande = (" in pane_text("MLD exemple.duz"), "the MLD pane's text")
wait_for(lambda: "CREATE TABLE Client" in pane_text("LDD exemple.duz"), "the LDD pane's text")

def xdo(*args):
    subprocess.run(["xdotool"] + list(args), check=True, timeout=30)


def on_screen(node):
    """The node's extents when it lies on the screen."""
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (x, y, w, h) if w > 0 and h > 0 and 0 <= y < 768 and 0 <= x < 1366 else None


def change_a_setting_in_the_properties_pane():
    """Names the keys "PK_..." through the "Propriétés" pane, as a person does with the
    mouse and the keyboard, and reads the result in the LDD pane; then saves the model so
    that quitting asks nothing."""
    cells = ("table cell", "tree item")
    x, y, w, h = wait_for(lambda: on_screen(find(app, "Entités", roles=cells)), "the group Entités of the pane", 10)
    xdo("mousemove", str(x + min(w // 2, 40)), str(y + h // 2), "click", "1")
    # Collapse the four groups above "MLD - LDD", which stays expanded.
    xdo("key", "--delay", "80", "Left", "Down", "Left", "Down", "Left", "Down", "Left")
    x, y, w, h = wait_for(lambda: on_screen(find(app, "Nom contrainte clé", roles=cells)),
                          "the item Nom contrainte clé on the screen", 10)
    # A click on the value opens its list; a letter picks "Préfixé (PK_ / FK_ / AK_)".
    xdo("mousemove", str(x + w + 30), str(y + h // 2), "click", "1")
    xdo("key", "--delay", "150", "p")
    wait_for(lambda: "CONSTRAINT PK_Client PRIMARY KEY" in pane_text("LDD exemple.duz"),
             "the LDD pane's text with the prefixed key names", 20)
    save_the_model()


def save_the_model():
    """Writes the model named on the program's command line again, so that quitting asks
    nothing."""
    with open("/proc/%d/cmdline" % app_pid, "rb") as f:
        model = f.read().split(b"\0")[1].decode()
    before = os.stat(model).st_mtime_ns
    xdo("key", "ctrl+s")
    wait_for(lambda: os.stat(model).st_mtime_ns != before, "the model saved", 10)


def export_the_drawing_as_a_picture():
    """Fichier > Exporter > "Modèle graphique au format image...", a PNG file named in the
    file dialog; the picture holds the entities' title bands."""
    picture_path = os.path.join(out, "export.png")
    if os.path.exists(picture_path):
        os.remove(picture_path)
    # Clicked as a person clicks them: the command's dialog would hold up an accessible
    # action's reply.
    fichier = wait_for(lambda: find(app, "Fichier", roles=("menu", "menu item")), "the Fichier menu")
    press(fichier, ("Press", "press", "click", "Toggle", "ShowMenu", "showMenu"))
    click_on(wait_for(lambda: find(app, "Exporter", roles=("menu", "menu item"), showing=True),
                      "Exporter in the Fichier menu", 10))
    click_on(wait_for(lambda: find(app, "Modèle graphique au format image...", roles=("menu item",), showing=True),
                      "the picture export in the Exporter menu", 10))
    wait_for(lambda: find(app, "Exporter le modèle", roles=("dialog",), showing=True),
             "the Exporter le modèle dialog", 15)
    # The dialog opens with the file name field focused.
    xdo("key", "ctrl+a")
    xdo("type", "--delay", "5", picture_path)
    xdo("key", "Return")
    wait_for(lambda: os.path.exists(picture_path) and os.path.getsize(picture_path) > 0, "the exported picture", 20)
    # The keyboard back to the main window.
    click_on(wait_for(lambda: find(app, "Prêt", roles=("label",), showing=True), "the status bar", 10))
    ppm = picture_path + ".ppm"
    subprocess.run(["convert", picture_path, "-depth", "8", "ppm:" + ppm], check=True, timeout=30)
    exported = read_ppm(ppm)
    os.remove(ppm)
    width, height, _ = exported
    titles = count_colour(exported, (0, 0, width, height), (255, 223, 128))
    print("exported picture %dx%d with %d pixels of entity titles" % (width, height, titles))
    if titles < 1500:
        fail("the exported picture does not show the entities (%d title pixels)" % titles)


def create_an_entity_with_the_ribbon_tool():
    """Presses "Entité" on the ribbon, clicks an empty spot of the sheet and finds the new
    entity in the MLD pane and on the screen."""
    # Found by its name; clicked as a person clicks it (its accessible action only toggles
    # the check mark).
    x, y, w, h = wait_for(lambda: on_screen(find(app, "Entité", roles=("push button", "toggle button", "check box"))),
                          "the Entité tool on the screen", 10)
    xdo("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
    wait_for(lambda: find(app, "Entité", roles=("check box",)).getState().contains(pyatspi.STATE_CHECKED),
             "the Entité tool ticked", 10)
    sheet = wait_for(lambda: on_screen(find(app, "Schéma", showing=True)), "the sheet on the screen", 10)
    x, y, w, h = sheet
    spot = (x + w // 3, y + h - 90)
    before = read_screen()
    if count_colour(before, (spot[0] - 10, spot[1] - 10, 120, 60), (255, 223, 128)) >= 300:
        fail("the spot chosen on the sheet is not empty")
    xdo("mousemove", str(spot[0]), str(spot[1]), "click", "1")
    # Its table in the logical model: "Entité_N = (...)", N following the entities loaded.
    wait_for(lambda: re.search(r"^Entité_\d+ = \(", pane_text("MLD exemple.duz"), re.M),
             "the new entity in the MLD pane's text", 20)
    # Its title band, in the default title colour, is drawn where the sheet was clicked.
    around = (spot[0] - 10, spot[1] - 10, 120, 60)

    def title_pixels():
        count = count_colour(read_screen(), around, (255, 223, 128))
        return count if count >= 300 else None

    drawn = wait_for(title_pixels, "the new entity drawn", 10)
    print("new entity at", spot, "with", drawn, "title pixels (before:",
          count_colour(before, around, (255, 223, 128)), ")")
    return spot


def click_on(node):
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdo("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")


def add_an_attribute_through_the_entity_dialog(spot):
    """Double-clicks the new entity, adds an attribute typed in "Rubrique" and finds its
    column in the LDD pane."""
    xdo("mousemove", str(spot[0] + 25), str(spot[1] + 12), "click", "--repeat", "2", "--delay", "80", "1")
    dialog = wait_for(lambda: find(app, "Entité", roles=("dialog",), showing=True), "the Entité dialog", 15)
    click_on(wait_for(lambda: find(dialog, "Ajouter", roles=("push button",), showing=True), "Ajouter", 10))
    rubrique = wait_for(lambda: find(app, "Rubrique", roles=("dialog",), showing=True), "the Rubrique dialog", 15)
    click_on(wait_for(lambda: find(rubrique, "Nom", roles=("text",), showing=True), "the attribute's name", 10))
    xdo("type", "--delay", "60", "code_postal")
    # The entity's first attribute becomes its identifier, so that the script can be written.
    click_on(wait_for(lambda: find(rubrique, "Identifiant", roles=("check box",), showing=True), "Identifiant", 10))
    click_on(wait_for(lambda: find(rubrique, "OK", roles=("push button",), showing=True), "OK of Rubrique", 10))
    wait_for(lambda: find(app, "Rubrique", roles=("dialog",), showing=True) is None, "Rubrique closed", 10)
    click_on(wait_for(lambda: find(dialog, "OK", roles=("push button",), showing=True), "OK of Entité", 10))
    wait_for(lambda: re.search(r"^\s*code_postal VARCHAR", pane_text("LDD exemple.duz"), re.M),
             "the new column in the LDD pane's text", 20)
    # Without a window manager nothing gives the main window back its activation once the
    # dialogs close: a click on its status bar does, as a person's click would.
    click_on(wait_for(lambda: find(app, "Prêt", roles=("label",), showing=True), "the status bar", 10))


def read_screen():
    ppm = os.path.join(out, "screen.ppm")
    subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:" + ppm], check=True, timeout=30)
    picture = read_ppm(ppm)
    os.remove(ppm)
    return picture


def copy_paste_delete_and_undo(spot):
    """Selects the new entity with a click, copies it with Ctrl+C and pastes it with Ctrl+V
    on an empty spot under the mouse: the LDD pane gains its table and the copy is drawn
    there. "Suppr" deletes the copy, which is still selected; "Annuler" is then enabled and
    Ctrl+Z brings the copy back, in the LDD pane and on the sheet."""
    def tables():
        return len(re.findall(r"CREATE TABLE ", pane_text("LDD exemple.duz")))

    title = (255, 223, 128)
    before = tables()
    xdo("mousemove", str(spot[0] + 25), str(spot[1] + 12), "click", "1")
    xdo("key", "ctrl+c")
    target = (spot[0] + 230, spot[1] - 60)
    around = (target[0] - 10, target[1] - 10, 120, 60)
    if count_colour(read_screen(), around, title) >= 300:
        fail("the spot chosen for the paste is not empty")
    xdo("mousemove", str(target[0]), str(target[1]))
    xdo("key", "ctrl+v")
    wait_for(lambda: tables() == before + 1, "the pasted entity's table in the LDD pane", 20)
    wait_for(lambda: count_colour(read_screen(), around, title) >= 300, "the copy drawn under the mouse", 10)

    xdo("key", "Delete")
    wait_for(lambda: tables() == before, "the deleted copy gone from the LDD pane", 20)
    wait_for(lambda: count_colour(read_screen(), around, title) < 300, "the deleted copy gone from the sheet", 10)

    annuler = find(app, "Annuler")
    if annuler is None:
        fail('no "Annuler" command after the delete')
    if not annuler.getState().contains(pyatspi.STATE_ENABLED):
        fail('"Annuler" disabled after the delete')
    xdo("key", "ctrl+z")
    wait_for(lambda: tables() == before + 1, "the copy back in the LDD pane after Ctrl+Z", 20)
    wait_for(lambda: count_colour(read_screen(), around, title) >= 300, "the copy drawn again after Ctrl+Z", 10)
    print("copy, paste, delete and undo:", before, "tables, then", tables())


def drag_and_undo_in_the_middle_of_a_second_drag(spot):
    """Drags the new entity to the right with the mouse, then presses Ctrl+Z in the middle
    of a second drag: the program lives on, the first drag is undone (the entity is back
    where it was made) and the panes still hold every table."""
    def tables():
        return len(re.findall(r"CREATE TABLE ", pane_text("LDD exemple.duz")))

    title = (255, 223, 128)
    before = tables()
    grab = (spot[0] + 25, spot[1] + 12)
    xdo("mousemove", str(grab[0]), str(grab[1]), "mousedown", "1")
    for dx in (10, 30, 55, 80):
        xdo("mousemove", str(grab[0] + dx), str(grab[1]))
    xdo("mouseup", "1")
    moved = (spot[0] + 70, spot[1] - 10, 120, 60)
    wait_for(lambda: count_colour(read_screen(), moved, title) >= 300, "the entity dragged to its new place", 10)
    annuler = wait_for(lambda: find(app, "Annuler"), "the Annuler command", 10)
    wait_for(lambda: annuler.getState().contains(pyatspi.STATE_ENABLED), "Annuler enabled after the drag", 10)

    xdo("mousemove", str(grab[0] + 80), str(grab[1]), "mousedown", "1")
    xdo("mousemove", str(grab[0] + 100), str(grab[1] + 30))
    xdo("key", "ctrl+z")
    xdo("mousemove", str(grab[0] + 120), str(grab[1] + 60))
    xdo("mousemove", str(grab[0] + 130), str(grab[1] + 70))
    xdo("mouseup", "1")
    home = (spot[0] - 10, spot[1] - 10, 120, 60)
    wait_for(lambda: count_colour(read_screen(), home, title) >= 300, "the first drag undone by Ctrl+Z", 10)
    if program() is None:
        fail("the program is gone after Ctrl+Z in the middle of a drag")
    wait_for(lambda: tables() == before, "every table still in the LDD pane", 20)
    print("drag, then Ctrl+Z in the middle of a second drag:", tables(), "tables")


def reverse_engineer_a_script():
    """Opens "Rétroconception" with Ctrl+R, types a table's script into its editor and
    presses "Générer": the table comes back as an entity whose row the MLD pane shows; one
    Ctrl+Z removes the whole generation."""
    xdo("key", "ctrl+r")
    dialog = wait_for(lambda: find(app, "Rétroconception", roles=("dialog",), showing=True),
                      "the Rétroconception dialog", 15)
    click_on(wait_for(lambda: find(dialog, "Script SQL de création de tables", roles=("text",), showing=True),
                      "the script editor", 10))
    xdo("type", "--delay", "20",
        "CREATE TABLE Ville (id_ville INT NOT NULL, nom VARCHAR(30), PRIMARY KEY (id_ville));")
    click_on(wait_for(lambda: find(dialog, "Générer", roles=("push button",), showing=True), "Générer", 10))
    wait_for(lambda: find(app, "Rétroconception", roles=("dialog",), showing=True) is None,
             "the Rétroconception dialog closed", 15)
    wait_for(lambda: re.search(r"^Ville = \(id_ville", pane_text("MLD exemple.duz"), re.M),
             "the generated entity's row in the MLD pane", 20)
    click_on(wait_for(lambda: find(app, "Prêt", roles=("label",), showing=True), "the status bar", 10))
    xdo("key", "ctrl+z")
    wait_for(lambda: not re.search(r"^Ville = ", pane_text("MLD exemple.duz"), re.M),
             "the generation undone in one step", 20)
    print("reverse engineering: Ville generated, then undone")


change_a_setting_in_the_properties_pane()
spot = create_an_entity_with_the_ribbon_tool()
add_an_attribute_through_the_entity_dialog(spot)
copy_paste_delete_and_undo(spot)
drag_and_undo_in_the_middle_of_a_second_drag(spot)
reverse_engineer_a_script()
# Before the save: the export marks the model modified, and quitting would then ask.
export_the_drawing_as_a_picture()
save_the_model()

# The "Fichier" menu holds "Ouvrir...".
fichier = wait_for(lambda: find(app, "Fichier", roles=("menu", "menu item")), "the Fichier menu")
press(fichier, ("Press", "press", "click", "Toggle", "ShowMenu", "showMenu"))
wait_for(lambda: find(app, "Ouvrir...", roles=("menu item",), showing=True), "Ouvrir... in the Fichier menu", 10)
wait_for(lambda: find(app, "Documents récents", showing=True), "the recent documents", 10)

shot = os.path.join(out, "main-window.png")
ppm = os.path.join(out, "main-window.ppm")
subprocess.run(["import", "-window", "root", shot], check=True, timeout=30)
subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:" + ppm], check=True, timeout=30)
picture = read_ppm(ppm)
os.remove(ppm)
blank, colours = screenshot_is_blank(picture)
if blank:
    fail("the screenshot is blank (%d colours)" % colours)
print("screenshot with", colours, "colours sampled:", shot)

# The model is drawn in its window: the title bands of its two entities, in the default
# title colour, inside the diagram's area, and the association in its own colour.
sheet = wait_for(lambda: find(app, "Schéma", showing=True), "the diagram of the model", 10)
box = sheet.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
area = (box.x, box.y, box.width, box.height)
titles = count_colour(picture, area, (255, 223, 128))
print("diagram at", area, "with", titles, "pixels of entity titles")
if titles < 1500:
    fail("the entities are not drawn in the model's window (%d title pixels)" % titles)

# Quit through the menu.
quit_item = wait_for(lambda: find(app, "Quitter", roles=("menu item",), showing=True), "Quitter", 10)
press(quit_item)
print("PASS")
