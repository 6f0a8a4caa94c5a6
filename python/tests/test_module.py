"""What a numpy/scipy/lmfit user expects of the module as a whole: its version, signatures
that inspect reads, the exceptions in Python's hierarchy, results that travel to other
processes and show in a notebook."""
import concurrent.futures
import inspect
import pickle
import re

import numpy
import pytest

import lumo

PUBLIC_FUNCTIONS = [name for name in dir(lumo)
                    if not name.startswith("_") and inspect.isroutine(getattr(lumo, name))]


def test_the_version_is_the_programs():
    assert re.fullmatch(r"\d+\.\d+(\.\d+)?", lumo.__version__)


@pytest.mark.parametrize("name", PUBLIC_FUNCTIONS)
def test_inspect_reads_every_functions_parameters(name):
    sig = inspect.signature(getattr(lumo, name))
    assert list(sig.parameters) and "args" not in sig.parameters, sig
    assert getattr(lumo, name).__doc__.strip()


def test_signatures_carry_defaults_and_keyword_only_parameters():
    sig = inspect.signature(lumo.refine_peaks)
    assert sig.parameters["shape"].default == "lorentz"
    assert sig.parameters["energy_range"].default is None
    assert sig.parameters["weights"].kind is inspect.Parameter.KEYWORD_ONLY
    absorption = inspect.signature(lumo.absorption)
    assert absorption.parameters["left_nm"].kind is inspect.Parameter.KEYWORD_ONLY
    assert list(inspect.signature(lumo.Spectrum).parameters) == ["intensity", "start_nm",
                                                                 "end_nm", "texts"]
    assert list(inspect.signature(lumo.Spectrum.from_arrays).parameters) == [
        "wavelength", "intensity", "texts"]
    assert list(inspect.signature(lumo.Refinement.report).parameters) == ["self", "min_correl"]


@pytest.mark.parametrize("kind,bases", [
    (lumo.FileError, (lumo.RunError, OSError)),
    (lumo.MissingFileError, (lumo.FileError, FileNotFoundError, OSError)),
    (lumo.ArgumentError, (lumo.RunError, ValueError)),
    (lumo.ConvergenceError, (lumo.RunError, RuntimeError)),
])
def test_the_exceptions_are_of_pythons_classes(kind, bases):
    for base in bases:
        assert issubclass(kind, base)
    assert not issubclass(lumo.ArgumentError, OSError)
    assert not issubclass(lumo.FileError, ValueError)


def simulated_ruby(seed):
    return lumo.simulate_scan("rubi", start_nm=690, end_nm=700, points=300, duration_s=70,
                              pressure_gpa=seed, seed=seed + 1)


def refined(s):
    w = 1239.8 / 694.0 ** 2 * 0.25
    top = float(s.energy[numpy.argmax(s.intensity)])
    return lumo.refine_peaks(s, [(top, 6.5, w), (top + 0.0036, 3.2, w)], background="linear")


def test_results_travel_to_other_processes():
    spectra = [simulated_ruby(k) for k in range(3)]
    with concurrent.futures.ProcessPoolExecutor(max_workers=2) as pool:
        fits = list(pool.map(refined, spectra))
    for s, fit in zip(spectra, fits):
        here = refined(s)
        numpy.testing.assert_array_equal(fit.values, here.values)
        numpy.testing.assert_array_equal(fit.covariance, here.covariance)


def test_every_result_shows_in_a_notebook():
    s = simulated_ruby(0)
    a = lumo.absorption(s, left_nm=691, right_nm=699, thickness_um=10, index=1.8)
    shown = [s, refined(s), a, lumo.band_gap(a, from_ev=1.772, to_ev=1.796),
             lumo.thickness([1000.0, 1040.0, 1082.5, 1127.0], index=3.5)]
    for obj in shown:
        html = obj._repr_html_()
        assert html.startswith("<") and "lumo." in html, type(obj)
        assert repr(obj).startswith(type(obj).__name__ + "("), repr(obj)
        back = pickle.loads(pickle.dumps(obj))
        assert repr(back) == repr(obj)
