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


def act(node, *names):
    """Runs the first of those accessibility actions that the node offers."""
    action = node.queryAction()
    offered = [action.getName(i) for i in range(action.nActions)]
    for wanted in names:
        if wanted in offered:
            action.doAction(offered.index(wanted))
            return
    fail("%s %r offers none of %s (only %s)" % (node.getRoleName(), node.name, names, offered))


def accept_file_dialog(title, button, done, what, timeout):
    """Return accepts a file dialog, unless the name field's completion popup takes it on a
    loaded machine: then the dialog's own button is pressed through its action."""
    xdo("key", "Return")
    end = time.time() + 5
    while time.time() < end and not done():
        time.sleep(0.25)
    if not done():
        dialog = find(app, title, roles=("dialog",), showing=True)
        accept = dialog and find(dialog, button, roles=("push button",))
        if accept is not None:
            print("the %s dialog was still open after Return - its %s button pressed" % (title, button))
            act(accept, "Press", "press", "click")
    wait_for(done, what, timeout)


def child_named(node, prefix):
    for i in range(node.childCount):
        c = node.getChildAtIndex(i)
        if c is not None and c.name.startswith(prefix):
            return c
    return None


def choose_in_the_properties_pane(item_name, choice):
    """Picks a choice of an item of the "Propriétés" pane through its accessible actions:
    the item holds its choices, and a choice's "Press" stores it."""
    grid = wait_for(lambda: find(app, "Propriétés", roles=("tree", "tree table", "table")), "the Propriétés grid", 10)
    item = wait_for(lambda: find(grid, item_name, roles=("table cell", "tree item")), "the item " + item_name, 10)
    act(wait_for(lambda: child_named(item, choice), "the choice %s of %s" % (choice, item_name), 10), "Press")


def change_a_setting_in_the_properties_pane():
    """Names the keys "PK_..." through the "Propriétés" pane and reads the result in the LDD
    pane; then saves the model so that quitting asks nothing."""
    choose_in_the_properties_pane("Nom contrainte clé", "Préfixé (PK_")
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
    accept_file_dialog("Exporter le modèle", "Enregistrer",
                       lambda: os.path.exists(picture_path) and os.path.getsize(picture_path) > 0,
                       "the exported picture", 20)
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
    # Found by its name and pressed through its accessible action, as a screen reader does.
    act(wait_for(lambda: find(app, "Entité", roles=("push button", "toggle button", "check box")),
                 "the Entité tool", 10), "Press")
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


def ok_without_change_records_nothing():
    """Opens "Entité" on an entity of the model as it was opened and presses OK without
    changing anything: "Annuler" stays disabled, for nothing was changed."""
    annuler = wait_for(lambda: find(app, "Annuler"), "the Annuler command", 10)
    if annuler.getState().contains(pyatspi.STATE_ENABLED):
        fail('"Annuler" enabled before any edit')
    sheet = wait_for(lambda: find(app, "Schéma", showing=True), "the diagram of the model", 10)
    box = sheet.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    titles = [b for b in boxes_of_colour(read_screen(), (box.x, box.y, box.width, box.height), TITLE)
              if b[2] > 30 and b[3] > 10]
    if not titles:
        fail("no entity's title on the sheet")
    x, y, w, h = titles[0]
    xdo("mousemove", str(x + w // 2), str(y + h // 2), "click", "--repeat", "2", "--delay", "80", "1")
    dialog = wait_for(lambda: find(app, "Entité", roles=("dialog",), showing=True), "the Entité dialog", 15)
    click_on(wait_for(lambda: find(dialog, "OK", roles=("push button",), showing=True), "OK of Entité", 10))
    wait_for(lambda: find(app, "Entité", roles=("dialog",), showing=True) is None, "the Entité dialog closed", 10)
    click_on(wait_for(lambda: find(app, "Prêt", roles=("label",), showing=True), "the status bar", 10))
    # A step would be recorded as the dialog closes; give a late one the time to show.
    time.sleep(1)
    if annuler.getState().contains(pyatspi.STATE_ENABLED):
        fail('"Annuler" enabled after an OK that changed nothing')
    print("an OK of Entité without change: no undo step")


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

    # The sheet's "Edition" menu, from the keyboard: its items are read by their names, the
    # shortcuts shown beside them are not part of the names.
    xdo("key", "shift+F10")
    coller = wait_for(lambda: find(app, "Coller", roles=("menu item",), showing=True), 'the "Coller" item', 10)
    menu = coller.parent
    names = [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
    if names != ["Couper", "Copier", "Coller"]:
        fail("the Edition menu reads %r" % names)
    xdo("key", "Escape")
    wait_for(lambda: find(app, "Coller", roles=("menu item",), showing=True) is None, "the Edition menu closed", 10)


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


SHOP_SCRIPT = """CREATE TABLE Client(
   id_client VARCHAR(50),
   nom VARCHAR(50),
   PRIMARY KEY(id_client)
);

CREATE TABLE Commande(
   id_commande VARCHAR(50),
   date_commande VARCHAR(50),
   id_client VARCHAR(50) NOT NULL,
   PRIMARY KEY(id_commande),
   FOREIGN KEY(id_client) REFERENCES Client(id_client)
);

CREATE TABLE Produit(
   id_produit VARCHAR(50),
   libelle VARCHAR(50),
   PRIMARY KEY(id_produit)
);

CREATE TABLE Contenir(
   id_commande VARCHAR(50),
   id_produit VARCHAR(50),
   quantite VARCHAR(50),
   PRIMARY KEY(id_commande, id_produit),
   FOREIGN KEY(id_commande) REFERENCES Commande(id_commande),
   FOREIGN KEY(id_produit) REFERENCES Produit(id_produit)
);"""
TITLE = (255, 223, 128)
ASSOCIATION = (0, 247, 255)


def boxes_of_colour(picture, area, rgb, gap=3):
    """The bounding boxes (x, y, width, height) of the patches of pixels of exactly that
    colour inside the area; pixels less than `gap` apart belong to one patch."""
    width, height, pixels = picture
    x0, y0, w, h = area
    wanted = bytes(rgb)
    left = set()
    for y in range(max(y0, 0), min(y0 + h, height)):
        row = y * width * 3
        for x in range(max(x0, 0), min(x0 + w, width)):
            if pixels[row + 3 * x:row + 3 * x + 3] == wanted:
                left.add((x, y))
    boxes = []
    while left:
        seed = left.pop()
        todo, xs, ys = [seed], [seed[0]], [seed[1]]
        while todo:
            cx, cy = todo.pop()
            for ddx in range(-gap, gap + 1):
                for ddy in range(-gap, gap + 1):
                    n = (cx + ddx, cy + ddy)
                    if n in left:
                        left.remove(n)
                        todo.append(n)
                        xs.append(n[0])
                        ys.append(n[1])
        if len(xs) > 30:
            boxes.append((min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1))
    return sorted(boxes)


def dark(picture, x, y):
    width, height, pixels = picture
    if not (0 <= x < width and 0 <= y < height):
        return False
    r, g, b = pixels[3 * (y * width + x):3 * (y * width + x) + 3]
    return r + g + b < 600


def light(picture, x, y):
    width, height, pixels = picture
    if not (0 <= x < width and 0 <= y < height):
        return False
    return sum(pixels[3 * (y * width + x):3 * (y * width + x) + 3]) > 650


def set_text(node, text):
    node.queryEditableText().setTextContents(text)


def shown_dialog(title):
    return wait_for(lambda: find(app, title, roles=("dialog",), showing=True), "the %s dialog" % title, 15)


def close_dialog(dialog, title):
    act(wait_for(lambda: find(dialog, "OK", roles=("push button",), showing=True), "OK of " + title, 10), "Press")
    wait_for(lambda: find(app, title, roles=("dialog",), showing=True) is None, title + " closed", 15)


def add_attributes(dialog, attributes):
    """Adds the attributes with "Ajouter" and the "Rubrique" dialog; (name, identifier)."""
    for name, identifier in attributes:
        act(wait_for(lambda: find(dialog, "Ajouter", roles=("push button",), showing=True), "Ajouter", 10), "Press")
        rubrique = shown_dialog("Rubrique")
        set_text(wait_for(lambda: find(rubrique, "Nom", roles=("text",), showing=True), "the attribute's name", 10),
                 name)
        if identifier:
            box = wait_for(lambda: find(rubrique, "Identifiant", roles=("check box",), showing=True), "Identifiant", 10)
            act(box, "Toggle", "Press")
            wait_for(lambda: box.getState().contains(pyatspi.STATE_CHECKED), "Identifiant ticked", 10)
        close_dialog(rubrique, "Rubrique")


def edit_element(sheet_point, title, name, attributes):
    """Double-clicks the element at that point of the sheet and names it in its dialog."""
    xdo("mousemove", str(sheet_point[0]), str(sheet_point[1]), "click", "--repeat", "2", "--delay", "80", "1")
    dialog = shown_dialog(title)
    set_text(wait_for(lambda: find(dialog, "Nom", roles=("text",), showing=True), "the name of the " + title, 10), name)
    add_attributes(dialog, attributes)
    close_dialog(dialog, title)


def model_a_shop(folder):
    """A new model drawn as a person draws it: three entities and two associations made with
    the ribbon's tools on the sheet, named and filled in their dialogs, linked with the link
    tool, their cardinalities chosen in the leg menu, PostgreSQL chosen in "Propriétés"; the
    LDD pane then holds the expected script. Saved as shop.duz. Returns the legs' points on
    the screen and the box of Client's title there."""
    act(wait_for(lambda: find(app, "Nouveau", roles=("push button",)), "the Nouveau button", 10), "Press")
    # Asked whether to take another model's settings: no.
    question = wait_for(lambda: find(app, "Zizarir", roles=("alert", "dialog"), showing=True), "the new model's question", 15)
    act(wait_for(lambda: find(question, "Non", roles=("push button",), showing=True), "Non", 10), "Press")
    window = wait_for(lambda: find(app, "Zizarir1", roles=("frame", "internal frame")), "the new model's window", 15)
    x, y, w, h = wait_for(lambda: on_screen(find(window, "Schéma", showing=True)), "the new sheet", 10)
    print("the new model's sheet at", (x, y, w, h))
    # Half size, so that the whole model fits the window on a small screen: "50%" of the
    # "Affichage" panel, folded into its button at this width or not.
    panel = find(app, "Affichage", roles=("push button", "button with drop down", "button with menu"), showing=True)
    if panel is not None:
        act(panel, "ShowMenu", "Press")
    act(wait_for(lambda: find(app, "50%", roles=("menu item", "push button"), showing=True), "the 50% zoom", 10), "Press")
    ldd = "LDD Zizarir1"
    # What the model windows' area shows of the sheet.
    mx, my, mw, mh = wait_for(lambda: on_screen(find(app, "Modèles", showing=True)), "the models' area", 10)
    vx, vy = max(x, mx), max(y, my)
    vw, vh = min(x + w, mx + mw) - vx - 20, min(y + h, my + mh) - vy - 20
    # The shop keeps the span a small window gives it, so that its printed page, scaled to
    # the model's width, keeps title bands large enough to be told from letters.
    vw = min(vw, 480)
    print("the sheet seen at", (vx, vy, vw, vh))
    # Client, Passer and Commande in a row; Contenir under Commande, Produit under it.
    places = {"Client": (vx + 5, vy + 15), "Commande": (vx + vw - 75, vy + 15), "Produit": (vx + vw - 75, vy + vh - 60)}
    entities = (("Client", [("id_client", True), ("nom", False)]),
                ("Commande", [("id_commande", True), ("date_commande", False)]),
                ("Produit", [("id_produit", True), ("libelle", False)]))
    for name, attributes in entities:
        left, top = places[name]
        act(wait_for(lambda: find(app, "Entité", roles=("check box", "push button")), "the Entité tool", 10), "Press")
        wait_for(lambda: find(app, "Entité", roles=("check box",)).getState().contains(pyatspi.STATE_CHECKED),
                 "the Entité tool ticked", 10)
        xdo("mousemove", str(left), str(top), "click", "1")
        wait_for(lambda: count_colour(read_screen(), (left - 5, top - 5, 60, 30), TITLE) >= 100,
                 "the new entity drawn", 15)
        edit_element((left + 10, top + 4), "Entité", name, attributes)
        wait_for(lambda: ("CREATE TABLE %s" % name) in pane_text(ldd), "the table " + name, 20)
    screen = read_screen()
    boxes = {}
    for box in boxes_of_colour(screen, (vx, vy, vw, vh), TITLE):
        for name, (left, top) in places.items():
            if box[0] - 8 <= left <= box[0] + box[2] and box[1] - 8 <= top <= box[1] + box[3]:
                boxes[name] = box
    if len(boxes) != 3:
        fail("three entities expected on the sheet, found %s" % boxes)
    print("entities' titles at", boxes)

    def centre(box):
        return box[0] + box[2] // 2, box[1] + box[3] // 2 + 6

    associations = (("Passer", ((boxes["Client"][0] + boxes["Client"][2] + boxes["Commande"][0]) // 2 - 20,
                                centre(boxes["Client"])[1] - 10), ("Client", "Commande"), []),
                    ("Contenir", (centre(boxes["Commande"])[0] - 20,
                                  (centre(boxes["Commande"])[1] + boxes["Produit"][1]) // 2 - 10),
                     ("Commande", "Produit"), [("quantite", False)]))
    legs = {}
    for name, (left, top), ends, attributes in associations:
        act(wait_for(lambda: find(app, "Association", roles=("check box", "push button")), "the Association tool", 10),
            "Press")
        wait_for(lambda: find(app, "Association", roles=("check box",)).getState().contains(pyatspi.STATE_CHECKED),
                 "the Association tool ticked", 10)
        xdo("mousemove", str(left), str(top), "click", "1")
        middle = (left, top)  # the association is centred where the sheet is clicked
        # Each leg drawn with the link tool from the association to an entity.
        for end in ends:
            act(wait_for(lambda: find(app, "Lien", roles=("check box", "push button")), "the Lien tool", 10), "Press")
            wait_for(lambda: find(app, "Lien", roles=("check box",)).getState().contains(pyatspi.STATE_CHECKED),
                     "the Lien tool ticked", 10)
            target = centre(boxes[end])
            xdo("mousemove", str(middle[0]), str(middle[1]), "mousedown", "1")
            for f in (0.25, 0.5, 0.75, 1.0):
                xdo("mousemove", str(int(middle[0] + f * (target[0] - middle[0]))),
                    str(int(middle[1] + f * (target[1] - middle[1]))))
            xdo("mouseup", "1")
        edit_element(middle, "Association", name, attributes)
        # A point of each leg just out of the association's ellipse, towards the entity: the
        # darkest pixel across the way there, the selection's marks gone (a click on an empty
        # spot of the sheet).
        xdo("mousemove", str(vx + 20), str(vy + vh - 20), "click", "1")
        around = (middle[0] - 40, middle[1] - 25, 80, 50)
        screen = wait_for(lambda: (lambda shot: shot if count_colour(shot, around, (255, 0, 0)) == 0 else None)(
            read_screen()), "the association unselected", 10)
        for end in ends:
            target = centre(boxes[end])
            dx, dy = target[0] - middle[0], target[1] - middle[1]
            length = max(1.0, (dx * dx + dy * dy) ** 0.5)
            ux, uy = dx / length, dy / length
            # Out of the ellipse, the way to the entity is the leg: a dark line with the sheet
            # on both sides.
            points = []
            for t in range(4, int(length)):
                px, py = middle[0] + ux * t, middle[1] + uy * t
                across = [(int(round(px - uy * d)), int(round(py + ux * d))) for d in range(-3, 4)]
                sides = [(int(round(px - uy * d)), int(round(py + ux * d))) for d in (-7, 7)]
                line = [q for q in across if dark(screen, *q)]
                if line and all(light(screen, *q) for q in sides):
                    points.append(line[len(line) // 2])
            if not points:
                fail("no leg seen between %s and %s" % (name, end))
            # Clear of the ellipse, which takes a click near it, and of the cardinality's
            # label at the entity's end.
            legs[(name, end)] = points[len(points) // 3]
    print("legs at", legs)
    # Passer: Commande 1,1; Contenir: Commande 1,n.
    for leg, card in ((legs[("Passer", "Commande")], "1,1"), (legs[("Contenir", "Commande")], "1,n")):
        # A leg's menu opens on a leg already selected.
        xdo("mousemove", str(leg[0]), str(leg[1]), "click", "1")
        xdo("click", "3")
        act(wait_for(lambda: find(app, card, roles=("menu item",), showing=True), "the leg menu's " + card, 10),
            "Press")
        wait_for(lambda: find(app, card, roles=("menu item",), showing=True) is None, "the leg menu closed", 10)
    # The menu no longer offers the cardinality a leg has.
    xdo("mousemove", str(legs[("Contenir", "Commande")][0]), str(legs[("Contenir", "Commande")][1]), "click", "1")
    xdo("click", "3")
    wait_for(lambda: find(app, "0,n", roles=("menu item",), showing=True), "the leg menu again", 10)
    if find(app, "1,n", roles=("menu item",), showing=True) is not None:
        fail("the leg of Contenir to Commande is not 1,n")
    xdo("key", "Escape")

    choose_in_the_properties_pane("SGBD cible", "PostgreSQL")
    wait_for(lambda: child_named(find(find(app, "Propriétés", roles=("tree", "tree table", "table")), "SGBD cible",
                                      roles=("table cell", "tree item")), "PostgreSQL").getState().contains(
        pyatspi.STATE_SELECTED), "PostgreSQL the target system", 10)
    wait_for(lambda: pane_text(ldd).strip() == SHOP_SCRIPT, "the shop's script in the LDD pane", 20)

    # Saved under a name given in the file dialog.
    path = os.path.join(folder, "shop.duz")
    if os.path.exists(path):
        os.remove(path)
    xdo("key", "ctrl+s")
    dialog = wait_for(lambda: find(app, "Enregistrer sous", roles=("dialog",), showing=True), "the save dialog", 15)
    xdo("key", "ctrl+a")
    xdo("type", "--delay", "5", path)
    # On a loaded machine the field's completion can take keys meant for the name: what was
    # typed is checked, and written through the field itself when it went astray.
    field = wait_for(lambda: find(dialog, "Nom de fichier :", roles=("text",)), "the file name field", 10)
    typed = lambda: field.queryText().getText(0, -1) == path
    for _ in range(20):
        if typed():
            break
        time.sleep(0.25)
    if not typed():
        print("the file name field held", repr(field.queryText().getText(0, -1)), "- set again")
        set_text(field, path)
        wait_for(lambda: field.queryText().getText(0, -1) == path, "the path set in the file name field", 5)
    accept_file_dialog("Enregistrer sous", "Enregistrer", lambda: os.path.exists(path) and os.path.getsize(path) > 0,
                       "shop.duz written", 30)
    wait_for(lambda: find(app, "shop.duz", roles=("frame", "internal frame")), "the window named shop.duz", 10)
    print("the shop modelled, its script as expected, saved in", path)
    return path, legs, boxes


def the_model_window_fits_its_area():
    """The window of the model opened at start lies inside the area the ribbon and the
    panes leave it, its edges and scroll bars within reach."""
    area = wait_for(lambda: on_screen(find(app, "Modèles", showing=True)), "the models' area", 10)
    window = wait_for(lambda: on_screen(find(app, "exemple.duz", roles=("internal frame", "frame"), showing=True)),
                      "the model's window on the screen", 10)
    ax, ay, aw, ah = area
    wx, wy, ww, wh = window
    print("models' area at", area, "the model's window at", window)
    if wx < ax or wy < ay or wx + ww > ax + aw or wy + wh > ay + ah:
        fail("the model's window %s goes beyond its area %s" % (window, area))


the_model_window_fits_its_area()

ok_without_change_records_nothing()
change_a_setting_in_the_properties_pane()
spot = create_an_entity_with_the_ribbon_tool()
add_an_attribute_through_the_entity_dialog(spot)
copy_paste_delete_and_undo(spot)
drag_and_undo_in_the_middle_of_a_second_drag(spot)
reverse_engineer_a_script()
# Before the save: the export marks the model modified, and quitting would then ask.
export_the_drawing_as_a_picture()
save_the_model()
shop, shop_legs, shop_boxes = model_a_shop(out)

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
# The bands less the names on them: what shows depends on the window's size.
if titles < 1000:
    fail("the entities are not drawn in the model's window (%d title pixels)" % titles)

# Quit through the menu.
def find_prefix(root, prefix, roles):
    queue = [root]
    while queue:
        node = queue.pop(0)
        if node is None:
            continue
        try:
            if node.name.startswith(prefix) and node.getRoleName() in roles:
                return node
            queue.extend(node.getChildAtIndex(i) for i in range(node.childCount))
        except Exception:
            continue
    return None


def print_the_shop_and_find_its_legs(legs, boxes):
    """Prints the model to a PDF file through the print dialog, renders its page and finds
    each leg where the screen had it, against the entities' title bands."""
    pdf = os.path.join(out, "shop.pdf")
    if os.path.exists(pdf):
        os.remove(pdf)
    xdo("key", "ctrl+p")
    dialog = wait_for(lambda: find(app, "Imprimer", roles=("dialog",), showing=True), "the print dialog", 15)
    # Qt's French catalogue lacks the two-sided printing choices: the program brings them.
    for choice in ("Désactivée", "Reliure bord long", "Reliure bord court"):
        if find(dialog, choice, roles=("radio button",)) is None:
            fail('no "%s" choice in the print dialog' % choice)
    set_text(wait_for(lambda: find_prefix(dialog, "Fichier de sortie", ("text",)), "the output file's field", 10), pdf)
    act(wait_for(lambda: find(dialog, "Imprimer", roles=("push button",), showing=True), "Imprimer", 10), "Press")
    sizes = []

    def written():
        size = os.path.getsize(pdf) if os.path.exists(pdf) else 0
        sizes.append(size)
        return size > 0 and len(sizes) > 2 and sizes[-1] == sizes[-2] == sizes[-3]

    wait_for(written, "the PDF file written", 30)
    base = os.path.join(out, "shop-page")
    subprocess.run(["pdftoppm", "-r", "100", "-singlefile", pdf, base], check=True, timeout=60)
    page = read_ppm(base + ".ppm")
    # The bands, not the title colour seen inside the letters of the names.
    on_page = [b for b in boxes_of_colour(page, (0, 0, page[0], page[1]), TITLE) if b[2] > 20 and b[3] > 20]
    print("entities' titles on the page at", on_page)
    if len(on_page) != 3:
        fail("three entities expected on the printed page, found %s" % on_page)
    # The page's Client is the one on the left, Commande the one on its right at the top.
    client = min(on_page, key=lambda b: b[0])
    commande = min((b for b in on_page if b is not client), key=lambda b: b[1])
    scale = (commande[0] - client[0]) / float(boxes["Commande"][0] - boxes["Client"][0])
    for (association, entity), (lx, ly) in sorted(legs.items()):
        px = client[0] + (lx - boxes["Client"][0]) * scale
        py = client[1] + (ly - boxes["Client"][1]) * scale
        r = max(3, int(scale * 2))
        if not any(dark(page, int(px) + ddx, int(py) + ddy) for ddx in range(-r, r + 1) for ddy in range(-r, r + 1)):
            fail("the leg of %s to %s is not on the printed page near %d,%d" % (association, entity, px, py))
    print("printed: every leg on the page where the screen has it (scale %.2f)" % scale)


def a_second_close_while_the_close_question_is_open(model):
    """"Fermer" pressed through the accessibility bus while the close question is open, as a
    screen reader can: what lies behind the question answers as a disabled control, no second
    question opens, and after "Non" the program lives on with its file as it was."""
    with open(model, "rb") as f:
        before = f.read()
    xdo("key", "Escape")  # the Fichier menu left open above
    choose_in_the_properties_pane("SGBD cible", "MySQL")  # the model changed, not saved
    fichier = wait_for(lambda: find(app, "Fichier", roles=("menu", "menu item")), "the Fichier menu")
    press(fichier, ("Press", "press", "click", "Toggle", "ShowMenu", "showMenu"))
    fermer = wait_for(lambda: find(app, "Fermer", roles=("menu item",), showing=True), "Fermer in the Fichier menu", 10)
    act(fermer, "Press", "press")
    question = wait_for(lambda: questions_open()[0] if questions_open() else None, "the close question", 15)
    # The same item again, the question open: it offers nothing, and asked all the same it
    # does nothing.
    offered = fermer.queryAction().nActions
    if offered:
        print("Fermer offers %d actions behind the question" % offered)
    try:
        fermer.queryAction().doAction(0)
    except Exception:
        pass
    time.sleep(2)
    if len(questions_open()) != 1:
        fail("a second close question opened behind the first (%d)" % len(questions_open()))
    if offered:
        fail('"Fermer" behind the close question offers %d actions' % offered)
    act(wait_for(lambda: find(question, "Non", roles=("push button",), showing=True), "Non in the question", 10),
        "Press", "press")
    wait_for(lambda: find(app, os.path.basename(model), roles=("frame", "internal frame")) is None,
             "the model's window closed", 15)
    if ended(app_pid):
        fail("the program died closing the model")
    with open(model, "rb") as f:
        if f.read() != before:
            fail("the model file changed though the question was answered Non")
    print("a second close behind the close question did nothing; the file is whole")
    press(wait_for(lambda: find(app, "Fichier", roles=("menu", "menu item")), "the Fichier menu"),
          ("Press", "press", "click", "Toggle", "ShowMenu", "showMenu"))


def nothing_behind_the_close_question_answers(model):
    """With the close question open, the "Police titre" cell of "Propriétés" pressed through the
    accessibility bus, as a screen reader can: it offers nothing, asked all the same it opens
    no font dialog, and the model stays as it was; "Annuler" then closes the question."""
    xdo("key", "Escape")  # the Fichier menu left open above
    choose_in_the_properties_pane("SGBD cible", "MySQL")  # the model changed, not saved
    ldd = "LDD " + os.path.basename(model)

    def settled_script():
        first = pane_text(ldd)
        time.sleep(0.5)
        return first if first and pane_text(ldd) == first else None
    script = wait_for(settled_script, "the script for the new target", 15)
    with open(model, "rb") as f:
        before = f.read()
    grid = wait_for(lambda: find(app, "Propriétés", roles=("tree", "tree table", "table")), "the Propriétés grid", 10)
    cell = wait_for(lambda: find(grid, "Police titre", roles=("table cell", "tree item")), "the item Police titre", 10)
    press(wait_for(lambda: find(app, "Fichier", roles=("menu", "menu item")), "the Fichier menu"),
          ("Press", "press", "click", "Toggle", "ShowMenu", "showMenu"))
    act(wait_for(lambda: find(app, "Fermer", roles=("menu item",), showing=True), "Fermer in the Fichier menu", 10),
        "Press", "press")
    question = wait_for(lambda: questions_open()[0] if questions_open() else None, "the close question", 15)
    offered = cell.queryAction().nActions
    try:
        cell.queryAction().doAction(0)
    except Exception:
        pass
    time.sleep(2)
    dialogs = [n for n in (app.getChildAtIndex(i) for i in range(app.childCount))
               if n is not None and n.getRoleName() in ("alert", "dialog") and n.getState().contains(pyatspi.STATE_SHOWING)]
    if len(dialogs) != 1:
        fail("behind the close question, Police titre opened %s" % [d.name for d in dialogs])
    if offered:
        fail('"Police titre" behind the close question offers %d actions' % offered)
    if cell.getState().contains(pyatspi.STATE_ENABLED):
        fail('"Police titre" behind the close question does not read as disabled')
    act(wait_for(lambda: find(question, "Annuler", roles=("push button",), showing=True), "Annuler in the question",
                 10), "Press", "press")
    wait_for(lambda: not questions_open(), "the close question closed", 15)
    if ended(app_pid):
        fail("the program died behind the close question")
    if settled_script() != script:
        fail("the model changed behind the close question")
    with open(model, "rb") as f:
        if f.read() != before:
            fail("the model file changed behind the close question")
    print("Police titre behind the close question: no action, no font dialog, the model as it was")


def no_missing_child_on_standard_error():
    """Every event the program sent named a child its tree holds: a screen reader walking the
    window found each one, and Qt wrote no warning of a missing one."""
    with open(os.path.join(out, "zizarir.log"), errors="replace") as log:
        missing = [line for line in log if "Cannot create accessible child interface" in line]
    if missing:
        fail("%d accessibility warnings on standard error, the first: %s" % (len(missing), missing[0].strip()))
    print("no accessibility warning on standard error")


def questions_open():
    """The program's question boxes on screen: windows of their own, at the top of its tree."""
    found = []
    for i in range(app.childCount):
        try:
            node = app.getChildAtIndex(i)
            if node is not None and node.name == "Zizarir" and node.getRoleName() in ("alert", "dialog") \
                    and node.getState().contains(pyatspi.STATE_SHOWING):
                found.append(node)
        except Exception:
            continue
    return found


def ended(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().split(")")[-1].split()[0] == "Z"
    except OSError:
        return True


nothing_behind_the_close_question_answers(shop)
no_missing_child_on_standard_error()
a_second_close_while_the_close_question_is_open(shop)
program_file = os.readlink("/proc/%d/exe" % app_pid)
quit_item = wait_for(lambda: find(app, "Quitter", roles=("menu item",), showing=True), "Quitter", 10)
press(quit_item)


wait_for(lambda: ended(app_pid), "the program gone", 20)

# The shop model opened again: the same script.
with open(os.path.join(out, "zizarir-reopened.log"), "w") as log:
    again = subprocess.Popen([program_file, shop], stdout=log, stderr=subprocess.STDOUT)
try:
    app = wait_for(lambda: (lambda a: a if a is not None and a.get_process_id() == again.pid else None)(program()),
                   "the program again on the accessibility bus")
    wait_for(lambda: pane_text("LDD shop.duz").strip() == SHOP_SCRIPT, "the shop's script after reopening", 30)
    print("reopened: the same script")
    print_the_shop_and_find_its_legs(shop_legs, shop_boxes)
    fichier = wait_for(lambda: find(app, "Fichier", roles=("menu", "menu item")), "the Fichier menu")
    press(fichier, ("ShowMenu", "Press"))
    act(wait_for(lambda: find(app, "Quitter", roles=("menu item",), showing=True), "Quitter", 10), "Press")
    code = again.wait(timeout=30)
    if code != 0:
        fail("the reopened program ended with code %d" % code)
finally:
    if again.poll() is None:
        again.kill()
print("PASS")
