// The files of the runs: kept in memory for the next run and in the
// browser's IndexedDB between visits.
const DB = 'tarvel-playground';
const STORE = 'files';

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

export class FileStore {
  constructor() {
    this.files = new Map();
    this.db = null;
  }

  async open() {
    if (this.db || !window.indexedDB) return this.db;
    const opening = indexedDB.open(DB, 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(STORE);
    try {
      this.db = await request(opening);
    } catch (e) {
      this.db = null;  // a private window may refuse: files then last the visit
    }
    return this.db;
  }

  async transaction(mode, work) {
    const db = await this.open();
    if (!db) return;
    const t = db.transaction(STORE, mode);
    work(t.objectStore(STORE));
    await new Promise((resolve, reject) => {
      t.oncomplete = resolve;
      t.onerror = () => reject(t.error);
    });
  }

  async load() {
    const db = await this.open();
    if (!db) return;
    const store = db.transaction(STORE, 'readonly').objectStore(STORE);
    const [keys, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    this.files = new Map(keys.map((k, i) => [k, values[i]]));
  }

  all() { return this.files.entries(); }

  async put(name, bytes) {
    this.files.set(name, bytes);
    await this.transaction('readwrite', (s) => s.put(bytes, name));
  }

  async remove(name) {
    this.files.delete(name);
    await this.transaction('readwrite', (s) => s.delete(name));
  }

  // The folder of a run as it is now: files it made, changed or removed.
  async replaceAll(files) {
    this.files = new Map(Object.entries(files));
    await this.transaction('readwrite', (s) => {
      s.clear();
      for (const [name, bytes] of this.files) s.put(bytes, name);
    });
  }
}
