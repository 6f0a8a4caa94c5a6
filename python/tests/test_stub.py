"""The hand-kept stub python/lumo.pyi declares every public name of the module, and nothing
the module lacks: each function, class, method and property."""
import ast
import inspect
import pathlib

import lumo

STUB = pathlib.Path(__file__).resolve().parents[1] / "lumo.pyi"


def stub_names():
    tree = ast.parse(STUB.read_text(encoding="utf-8"))
    top, members = set(), {}
    for node in tree.body:
        if isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            top.add(node.name)
        elif isinstance(node, ast.AnnAssign) and isinstance(node.target, ast.Name):
            top.add(node.target.id)
        if isinstance(node, ast.ClassDef):
            members[node.name] = {n.name for n in node.body if isinstance(n, ast.FunctionDef)}
            members[node.name] |= {n.target.id for n in node.body
                                   if isinstance(n, ast.AnnAssign)}
    return {n for n in top if not n.startswith("_") or n == "__version__"}, members


def module_names():
    return {n for n in dir(lumo) if not n.startswith("_") or n == "__version__"}


SPECIAL = {"__len__", "__float__", "__call__", "_repr_html_"}


def public_members(cls):
    """The public methods and properties of a class, and the special ones a stub declares."""
    return {n for n in dir(cls) if not n.startswith("_")} | (SPECIAL & set(vars(cls)))


def test_the_stub_names_what_the_module_has():
    top, _ = stub_names()
    assert top == module_names(), (f"only in the module: {sorted(module_names() - top)}; "
                                   f"only in the stub: {sorted(top - module_names())}")


def test_each_class_of_the_stub_has_the_modules_members():
    _, members = stub_names()
    for name, declared in members.items():
        cls = getattr(lumo, name)
        if issubclass(cls, BaseException):
            continue
        declared = declared - {"__init__"}
        have = public_members(cls)
        assert declared == have, (name, sorted(have - declared), sorted(declared - have))
